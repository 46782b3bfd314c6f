// The two settings as the statistics read them back.
#include "filing/CriteriaSources.h"
#include "filing/CategoryQuery.h"
#include "settings/PosGroups.h"
#include "settings/ReceiptTypes.h"
#include "support/ReceiptFixture.h"

#include <gtest/gtest.h>

namespace {

// Saving an empty list removes every stored choice, so loadReceiptTypeNames, the list the
// statistics use, comes back empty.
TEST(SettingsInStatistics, SavingNoTypeLeavesTheStatisticsWithoutTypes)
{
    FixtureDb fixture;
    ReceiptFixture receipts(fixture);
    receipts.chooseType("T1", "收据");
    ASSERT_EQ(loadReceiptTypeNames(fixture.db()), QStringList{"收据"});
    receiptTypes::save(fixture.db(), {});
    EXPECT_TRUE(loadReceiptTypeNames(fixture.db()).isEmpty()) << "the statistics then ask for the types";
}

TEST(SettingsInStatistics, TheEmptySerialOfAGroupMatchesReceiptsWithoutADevice)
{
    FixtureDb fixture;
    ReceiptFixture receipts(fixture);
    receipts.chooseType("T1", "收据");
    const qint64 noDevice = receipts.addReceipt({.dept = "210002", .number = "0001", .issued = "2024-05-10", .paid = "2024-05-10"});
    const qint64 withDevice = receipts.addReceipt({.dept = "210002", .number = "0002", .issued = "2024-05-11",
                                                   .paid = "2024-05-11", .device = "9"});
    receipts.addReceipt({.dept = "210002", .number = "0003", .issued = "2024-05-12", .paid = "2024-05-12", .device = "10"});

    PosGroups groups(fixture.db(), PosDepartment::fromText(posGroups::kDepartmentText));
    ASSERT_EQ(groups.deviceSerials(), (QStringList{"空", "9", "10"}));
    // The group holds 空 and 9, so its device list must match both the receipt with no device and
    // the one on device 9, but not the one on 10.
    groups.add("停车场", {"空", "9"});

    Criteria criteria{"2024", "05", "210002", "Brenmoor管理处", {"收据"},
                      loadGroupDevices(fixture.db(), "210002", "停车场")};
    const CategoryRows rows = queryCategory(fixture.db(), criteria, TicketCategory::Uninvoiced, QueryMode::Pending);
    QList<qint64> listed;
    // Rows whose receiptId is 0 carry no receipt and are left out of the comparison.
    for (const ListRow& row : rows.rows)
        if (row.receiptId != 0)
            listed << row.receiptId;
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (QList<qint64>{noDevice, withDevice}));
}

} // namespace
