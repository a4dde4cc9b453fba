// Builds a control tree from an XML skin. Element and attribute names compare without
// regard to case.
//
//   <Window size="w,h" caption="l,t,r,b" mininfo="w,h">   window properties (100 % scale)
//     <Font id="0" name="Arial" size="12" bold="true" underline="false" italic="false"
//           default="true"/>
//     <Default name="Button" value='textcolor="#FF000000"'/>   by class, or any free name
//     <Include source="part.xml" count="1"/>                   skin fragments, anywhere
//     <VerticalLayout> ... controls ... </VerticalLayout>
//   </Window>
//
// A control element gets first the default list named after its class, then its own
// attributes, then its children. Element names the builder does not know are asked of the
// IDialogBuilderCallback; a null answer skips the element and its children. A missing or
// broken skin yields null (the window stays empty); nothing throws.
#pragma once

#include <string>

namespace pugi {
class xml_node;
}

namespace korvane::toolkit {

class CControlUI;
class CPaintManagerUI;
class IDialogBuilderCallback;

class CDialogBuilder {
 public:
  // Nested includes and control levels beyond these are skipped (cycles, hostile skins).
  static constexpr int kMaxIncludeDepth = 8;
  static constexpr int kMaxControlDepth = 256;

  // `xml` is XML text when it starts with '<', otherwise a file name relative to the
  // resource path (or absolute). With `parent`, the controls are added to it. Returns the
  // first control built, or null.
  CControlUI* Create(const std::string& xml, IDialogBuilderCallback* callback = nullptr,
                     CPaintManagerUI* manager = nullptr, CControlUI* parent = nullptr);
  const std::string& GetLastError() const { return error_; }

  // A control of a built-in class by element name (any case), or null.
  static CControlUI* CreateBuiltinControl(const std::string& name);

 private:
  CControlUI* ParseDocumentRoot(const pugi::xml_node& root, CControlUI* parent, int include_depth);
  CControlUI* ParseChildren(const pugi::xml_node& node, CControlUI* parent, int include_depth,
                            int control_depth);
  CControlUI* ParseInclude(const pugi::xml_node& node, CControlUI* parent, int include_depth);
  void ApplyWindowAttributes(const pugi::xml_node& node);
  void AddFont(const pugi::xml_node& node);
  void AddDefault(const pugi::xml_node& node);
  bool AttachToParent(CControlUI* parent, CControlUI* control);

  IDialogBuilderCallback* callback_ = nullptr;
  CPaintManagerUI* manager_ = nullptr;
  std::string error_;
};

}  // namespace korvane::toolkit
