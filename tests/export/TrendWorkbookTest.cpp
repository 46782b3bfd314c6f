// 报税趋势's workbook read back with openpyxl: the months with both parts' figures as numbers, the
// totals row, and for a company node a sheet of each department's months.
#include "export/TrendWorkbook.h"
#include "support/Workbook.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Converts the four cent amounts, in the order uninvoiced, invoiced, supplementary, deduction,
// into TrendFigures and always sets the trailing flag to false.
TrendFigures figures(qint64 uninvoiced, qint64 invoiced, qint64 supplementary, qint64 deduction)
{
    return {Money::fromCents(uninvoiced), Money::fromCents(invoiced), Money::fromCents(supplementary),
            Money::fromCents(deduction), false};
}

// Node 22 with departments 22 and 220001, two months; 220001 holds every figure.
TrendReport twoMonths()
{
    TrendReport report;
    report.node = {QStringLiteral("22"), QStringLiteral("物业二公司")};
    report.departments = {report.node, {QStringLiteral("220001"), QStringLiteral("Harrowgate管理处")}};
    report.periods = {QStringLiteral("202409"), QStringLiteral("202410")};
    // September's first part has 123456789 cents uninvoiced (1234567.89) and a 50-cent deduction;
    // October's second part has 1000 cents (10.00) and a 100-cent deduction. The expected cells
    // below are derived from these figures.
    const std::vector<TrendMonth> months = {{QStringLiteral("202409"), figures(123456789, 200, 300, 50), figures(0, 0, 0, 0)},
                                            {QStringLiteral("202410"), figures(0, 0, 0, 0), figures(1000, 0, 25, 100)}};
    report.months = months;
    // The node's own department gets the two months with empty figures, and 220001 gets the same
    // months as the report. That is why the departments sheet shows 220001's figures.
    report.byDepartment = {{{QStringLiteral("202409"), {}, {}}, {QStringLiteral("202410"), {}, {}}}, months};
    return report;
}

// Reads the cell's "v" entry as a double. An absent or non-numeric value reads as 0.
double number(const ReadBackSheet& sheet, int row, int column)
{
    return sheet.cell(row, column)[QStringLiteral("v")].toDouble();
}

} // namespace

TEST(TrendWorkbook, HoldsEveryMonthWithBothPartsAndTheirTotals)
{
    QTemporaryDir folder;
    const TrendReport report = twoMonths();
    const QString path = folder.filePath(trendExportName(report) + QStringLiteral(".xlsx"));
    EXPECT_EQ(trendExportName(report), QStringLiteral("报税趋势_22_202409-202410"));
    EXPECT_EQ(writeTrendWorkbook(report, path).text, QStringLiteral("报税趋势导出成功！"));
    const ReadBackWorkbook workbook = readWorkbook(path);
    // ASSERT rather than EXPECT, because the sheet() lookups below need both sheets to be present.
    ASSERT_EQ(workbook.sheetNames(), (QStringList{QStringLiteral("报税趋势"), QStringLiteral("各部门")}));

    const ReadBackSheet& sheet = workbook.sheet(QStringLiteral("报税趋势"));
    EXPECT_EQ(sheet.cell(1, 1)[QStringLiteral("v")].toString(), QStringLiteral("报税趋势 22 物业二公司  2024-09 至 2024-10"));
    EXPECT_EQ(sheet.cell(3, 2)[QStringLiteral("v")].toString(), QStringLiteral("已报税"));
    EXPECT_EQ(sheet.cell(3, 7)[QStringLiteral("v")].toString(), QStringLiteral("待报税"));
    EXPECT_EQ(sheet.cell(4, 5)[QStringLiteral("v")].toString(), QStringLiteral("换票抵减"));
    EXPECT_EQ(sheet.cell(5, 1)[QStringLiteral("v")].toString(), QStringLiteral("2024-09"));
    // The "t" of "n" shows that money is stored as a number and not as text.
    EXPECT_EQ(sheet.cell(5, 2)[QStringLiteral("t")].toString(), QStringLiteral("n"));
    EXPECT_EQ(sheet.cell(5, 2)[QStringLiteral("fmt")].toString(), QStringLiteral("#,##0.00"));
    EXPECT_DOUBLE_EQ(number(sheet, 5, 2), 1234567.89);
    // 1234567.89 − 0.50 = 1234567.39, in the last filed column. Columns 2–6 hold the filed part,
    // 7–11 the pending part and 12 the month's total.
    EXPECT_DOUBLE_EQ(number(sheet, 5, 6), 1234567.39);    // filed 应报税额 = 未开票 − 抵减
    // 1000 cents read back as 10.00. Its 应报税额 is 10.00 − 1.00 = 9.00.
    EXPECT_DOUBLE_EQ(number(sheet, 6, 7), 10.0);          // pending 未开票 of October
    EXPECT_DOUBLE_EQ(number(sheet, 6, 11), 9.0);          // its 应报税额
    EXPECT_DOUBLE_EQ(number(sheet, 6, 12), 9.0);          // the month's 应报税额合计
    EXPECT_EQ(sheet.cell(7, 1)[QStringLiteral("v")].toString(), QStringLiteral("合计"));
    // 1234567.39 from September plus 9.00 from October gives 1234576.39.
    EXPECT_DOUBLE_EQ(number(sheet, 7, 12), 1234576.39);
    // Two header rows (3 and 4), the month rows 5 and 6, and the totals row 7.
    EXPECT_EQ(sheet.maxRow, 7);
    // The 已报税 heading spans the five filed columns B–F; 待报税 then starts at G.
    EXPECT_TRUE(sheet.merged.contains(QStringLiteral("B3:F3")));

    const ReadBackSheet& departments = workbook.sheet(QStringLiteral("各部门"));
    // Four rows above the data, then two departments times two months. 220001's first month lands
    // on row 7, after the node's two rows.
    EXPECT_EQ(departments.maxRow, 4 + 4);
    EXPECT_EQ(departments.cell(7, 1)[QStringLiteral("v")].toString(), QStringLiteral("220001"));
    EXPECT_EQ(departments.cell(7, 3)[QStringLiteral("v")].toString(), QStringLiteral("2024-09"));
    EXPECT_DOUBLE_EQ(number(departments, 7, 4), 1234567.89);
}

TEST(TrendWorkbook, OneDepartmentHasOneSheet)
{
    QTemporaryDir folder;
    TrendReport report = twoMonths();
    // Keeps only the node itself, in both the department list and its months, so no 各部门 sheet is
    // written.
    report.departments.resize(1);
    report.byDepartment.resize(1);
    const QString path = folder.filePath(QStringLiteral("one.xlsx"));
    writeTrendWorkbook(report, path);
    EXPECT_EQ(readWorkbook(path).sheetNames(), QStringList{QStringLiteral("报税趋势")});
}
