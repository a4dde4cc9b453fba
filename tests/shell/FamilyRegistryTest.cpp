// The family registry: one row per family, and every lookup finds the row it names.
#include <gtest/gtest.h>

#include <set>

#include "shell/FamilyRegistry.h"

namespace korvane::shell {
namespace {

TEST(FamilyRegistry_Table, RowsFollowTheRegistryOrderAndAreDistinct) {
  const DeviceFamily order[] = {DeviceFamily::kK58,  DeviceFamily::k27Q,  DeviceFamily::k27QDriver,
                                DeviceFamily::k4820, DeviceFamily::k4870, DeviceFamily::k4890};
  // Six families give twelve message ids; a set of size twelve proves that no read-notice id or
  // connect-error id is shared, within or across the two kinds.
  std::set<uint32_t> messages;
  std::set<int> indexes;
  for (size_t i = 0; i < kFamilyCount; ++i) {
    EXPECT_EQ(Families()[i].family, order[i]);
    // FamilySlot must map each family back to its row index, and the row's identity must name the
    // same family.
    EXPECT_EQ(FamilySlot(order[i]), i);
    EXPECT_EQ(Families()[i].identity.family, order[i]);
    messages.insert(Families()[i].read_notice_message);
    messages.insert(Families()[i].connect_error_message);
    indexes.insert(Families()[i].transfer_index);
  }
  EXPECT_EQ(messages.size(), 12u);
  EXPECT_EQ(indexes, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

struct LookupCase {
  std::string skin_class;
  std::string write_notify;
  uint32_t read_notice;
  uint32_t connect_error;
  int transfer_index;
  DeviceFamily family;
};

TEST(FamilyRegistry_Lookup, EveryKeyFindsItsFamily) {
  // Each row's keys must all lead back to the same family, whichever lookup is used.
  const std::vector<LookupCase> cases = {
      {"keyboardpage", "write_k58data", 1003, 2000, 1, DeviceFamily::kK58},
      {"MousePage27Q", "WRITE_27QDATA", 1004, 2001, 2, DeviceFamily::k27Q},
      {"MOUSEPAGE27QDRIVER", "WRITE_27Q_DRIVER_DATA", 1008, 2005, 3, DeviceFamily::k27QDriver},
      {"MousePage4820", "WRITE_4820DATA", 1005, 2002, 4, DeviceFamily::k4820},
      {"MousePage4870", "Write_4870Data", 1006, 2003, 5, DeviceFamily::k4870},
      {"MousePage4890", "WRITE_4890DATA", 1007, 2004, 6, DeviceFamily::k4890},
  };
  for (const auto& c : cases) {
    ASSERT_NE(FindBySkinClass(c.skin_class), nullptr) << c.skin_class;
    EXPECT_EQ(FindBySkinClass(c.skin_class)->family, c.family);
    ASSERT_NE(FindByWriteNotify(c.write_notify), nullptr) << c.write_notify;
    EXPECT_EQ(FindByWriteNotify(c.write_notify)->family, c.family);
    EXPECT_EQ(FindByReadNoticeMessage(c.read_notice)->family, c.family);
    EXPECT_EQ(FindByConnectErrorMessage(c.connect_error)->family, c.family);
    EXPECT_EQ(FindByTransferIndex(c.transfer_index)->family, c.family);
  }
  // Near misses find nothing: a skin class without its family suffix, a read name where a write
  // name is expected, ids one past the highest in each range (1008 and 2005), and index 0 below
  // the range of 1 to 6.
  EXPECT_EQ(FindBySkinClass("MousePage"), nullptr);
  EXPECT_EQ(FindByWriteNotify("READ_4820DATA"), nullptr);
  EXPECT_EQ(FindByReadNoticeMessage(1009), nullptr);
  EXPECT_EQ(FindByConnectErrorMessage(2006), nullptr);
  EXPECT_EQ(FindByTransferIndex(0), nullptr);
}

TEST(FamilyRegistry_Probe, OnlyThe4820PausesBeforeItsConnectError) {
  for (const auto& info : Families()) {
    // Only the 4820 row pauses, for 100 ms; every other family's pause is 0.
    EXPECT_EQ(info.probe_pause_ms, info.family == DeviceFamily::k4820 ? 100 : 0);
  }
}

}  // namespace
}  // namespace korvane::shell
