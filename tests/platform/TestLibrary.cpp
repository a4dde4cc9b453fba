// A small shared library for the library-loading tests: two exported functions.
extern "C" {
__attribute__((visibility("default"))) int PlatformTestLib_Add(int a, int b) {
  return a + b;
}
__attribute__((visibility("default"))) const char* PlatformTestLib_Name() {
  return "test library";
}
}
