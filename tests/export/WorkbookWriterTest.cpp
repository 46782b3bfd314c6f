/*
 * Writes workbooks with WorkbookWriter into a temporary folder per test, then reads them back
 * through readWorkbook and checks what a spreadsheet sees. The checks cover cell types, values and
 * formats; range styles per cell; the number of distinct formats; and sheet lookup and name rules.
 * They also cover the row order the writer enforces, how the target file is replaced or left
 * alone, and how long cell texts are cut. The ZipReadBack tests feed whole and broken archives to
 * zipProblem. Parameterised suites take their test names from each case's name field through
 * CaseNamed.
 */
#include "export/WorkbookWriter.h"
#include "export/ZipCheck.h"
#include "support/CaseName.h"
#include "support/Workbook.h"

#include <QProcess>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iterator>

namespace {

// Read back as the ARGB text "FFC0C0FF": FF alpha, then C0 C0 FF for 192, 192, 255.
const QRgb kBlue = qRgb(192, 192, 255);

class WorkbookWriterTest : public ::testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("book.xlsx")) const { return m_dir.filePath(name); }
    // Includes hidden and system files, so a temporary file the writer keeps beside the target is
    // counted too.
    QStringList folderEntries() const
    {
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_dir;
};

// how picks the writer call ("text", "date" or anything else for entered text). type, value and
// format are what the read-back must report for text.
struct CellKindCase {
    std::string_view name;
    const char* how;
    const char* text;
    const char* type;     // openpyxl data type, "" when the cell has no value
    QVariant value;
    const char* format;
};

// A date stays a date only when it is a real day, not before 1900, written with dashes; otherwise
// it falls back to text. Entered text becomes a number after trimming, and also with a sign, a
// decimal point or an exponent. It becomes a date when it looks like one, and text otherwise.
const CellKindCase kCellKindCases[] = {
    {"text_leading_zeros", "text", "00123", "s", QStringLiteral("00123"), "General"},
    {"text_date", "text", "2020-04-01", "s", QStringLiteral("2020-04-01"), "General"},
    {"date", "date", "2020-04-01", "d", QStringLiteral("2020-04-01"), "yyyy-mm-dd"},
    {"date_no_such_day", "date", "2020-02-30", "s", QStringLiteral("2020-02-30"), "General"},
    {"date_before_1900", "date", "1899-12-31", "s", QStringLiteral("1899-12-31"), "General"},
    {"date_with_slashes", "date", "2020/04/01", "s", QStringLiteral("2020/04/01"), "General"},
    {"entered_leading_zeros", "entered", "00123", "n", 123.0, "General"},
    {"entered_negative_decimal", "entered", "-12.50", "n", -12.5, "General"},
    {"entered_blanks_around", "entered", " 7 ", "n", 7.0, "General"},
    {"entered_exponent", "entered", "1e3", "n", 1000.0, "General"},
    {"entered_date", "entered", "2021-12-31", "d", QStringLiteral("2021-12-31"), "yyyy-mm-dd"},
    {"entered_digits_and_a_letter", "entered", "12a", "s", QStringLiteral("12a"), "General"},
    {"entered_dot", "entered", ".", "s", QStringLiteral("."), "General"},
    {"entered_words", "entered", "付款人 1", "s", QStringLiteral("付款人 1"), "General"},
};

// Any how other than "text" or "date" goes to writeEntered, and every case writes column 1 of the
// given row.
void writeCell(WorkbookSheet& sheet, int row, const CellKindCase& c)
{
    const QString how = QString::fromLatin1(c.how);
    const QString text = QString::fromUtf8(c.text);
    if (how == QStringLiteral("text"))
        sheet.writeText(row, 1, text);
    else if (how == QStringLiteral("date"))
        sheet.writeDate(row, 1, text);
    else
        sheet.writeEntered(row, 1, text);
}

class WorkbookCellKinds : public WorkbookWriterTest, public ::testing::WithParamInterface<CellKindCase> {};

TEST_P(WorkbookCellKinds, ReadBackAsASpreadsheetSeesThem)
{
    const CellKindCase& c = GetParam();
    {
        WorkbookWriter writer(path());
        writeCell(writer.addSheet(QStringLiteral("值")), 1, c);
        writer.save();
    }
    const QJsonObject cell = readWorkbook(path()).sheet(QStringLiteral("值")).cell(1, 1);
    EXPECT_EQ(cell.value(QStringLiteral("t")).toString(), QString::fromLatin1(c.type));
    // Numbers compare as doubles and texts as QStrings, so "00123" written as text must not come
    // back as 123.
    EXPECT_EQ(cell.value(QStringLiteral("v")).toVariant(), c.value);
    EXPECT_EQ(cell.value(QStringLiteral("fmt")).toString(), QString::fromLatin1(c.format));
}

INSTANTIATE_TEST_SUITE_P(Cases, WorkbookCellKinds, ::testing::ValuesIn(kCellKindCases), CaseNamed());

TEST_F(WorkbookWriterTest, TextCellsAreNotFlaggedAsNumbersStoredAsText)
{
    // Writes every cell-kind case, one per row, then a number 0 below them. The zero shows that a
    // zero value is still written as a number.
    const int rows = int(std::size(kCellKindCases));
    {
        WorkbookWriter writer(path());
        WorkbookSheet& sheet = writer.addSheet(QStringLiteral("值"));
        for (int i = 0; i < rows; ++i)
            writeCell(sheet, i + 1, kCellKindCases[i]);
        sheet.writeNumber(rows + 1, 1, 0.0);
        writer.save();
    }
    const ReadBackSheet sheet = readWorkbook(path()).sheet(QStringLiteral("值"));
    EXPECT_EQ(sheet.cell(rows + 1, 1).value(QStringLiteral("v")).toDouble(), 0.0);
    EXPECT_EQ(sheet.cell(rows + 1, 1).value(QStringLiteral("t")).toString(), QStringLiteral("n"));
    // Text cells are not flagged as numbers stored as text.
    EXPECT_EQ(sheet.ignoredNumberAsText, QStringLiteral("A1:A2"));
}

// Row 1 is styled through a row range and rows 2–4 through cell ranges over columns 1–4. Column 5
// is never styled, so nothing may leak into it.
TEST_F(WorkbookWriterTest, RangePropertiesCombineOnEveryCellTheyCover)
{
    {
        WorkbookWriter writer(path());
        WorkbookSheet& sheet = writer.addSheet(QStringLiteral("表"));
        sheet.setFontName(CellRange::rows(1, 1), QStringLiteral("微软雅黑"));
        sheet.setBold(CellRange::rows(1, 1));
        sheet.merge(CellRange::cells(1, 1, 1, 4));
        sheet.setAlignment(CellRange::rows(1, 1), HorizontalAlignment::Centre);
        sheet.setFontName(CellRange::cells(2, 1, 4, 4), QStringLiteral("微软雅黑"));
        sheet.setFontSize(CellRange::cells(2, 1, 4, 4), 9);
        sheet.setThinBorders(CellRange::cells(2, 1, 3, 4));
        sheet.setFill(CellRange::cells(3, 1, 3, 4), kBlue);
        sheet.setNumberFormat(CellRange::cells(3, 2, 3, 2), QStringLiteral("#0.00"));
        sheet.setAlignment(CellRange::cells(3, 2, 3, 2), HorizontalAlignment::Right);
        sheet.setColumnWidth(2, 12.5);
        sheet.writeEntered(1, 1, QStringLiteral("标题"));
        sheet.writeText(2, 1, QStringLiteral("a"));   // rows 2 and 3 otherwise only styled
        sheet.writeNumber(3, 2, 5);
        writer.save();
    }
    const ReadBackWorkbook book = readWorkbook(path());
    const ReadBackSheet& sheet = book.sheet(QStringLiteral("表"));
    EXPECT_EQ(sheet.merged, QStringList{QStringLiteral("A1:D1")});
    const QJsonObject title = sheet.cell(1, 1);
    EXPECT_EQ(title.value(QStringLiteral("v")).toString(), QStringLiteral("标题"));
    EXPECT_EQ(title.value(QStringLiteral("h")).toString(), QStringLiteral("center"));
    EXPECT_TRUE(title.value(QStringLiteral("b")).toBool());
    EXPECT_EQ(sheet.rowStyle(1).value(QStringLiteral("font")).toString(), QStringLiteral("微软雅黑"));
    EXPECT_TRUE(sheet.rowStyle(1).value(QStringLiteral("b")).toBool());
    // Cell ranges do not become row styles, unlike CellRange::rows(1, 1) above.
    EXPECT_TRUE(sheet.rowStyle(2).isEmpty());

    // Checks every cell of rows 2–4 in columns 1–5. All covered cells get the font and size, rows
    // 2–3 the border and only row 3 the fill. Row 4 and column 5 show what must stay empty.
    for (int row = 2; row <= 4; ++row) {
        for (int column = 1; column <= 5; ++column) {
            SCOPED_TRACE(QStringLiteral("%1%2").arg(columnLetters(column)).arg(row).toStdString());
            const QJsonObject cell = sheet.cell(row, column);
            const bool styled = column <= 4;
            EXPECT_EQ(cell.value(QStringLiteral("font")).toString(), styled ? QStringLiteral("微软雅黑") : QString());
            // A missing size reads as 0.0.
            EXPECT_EQ(cell.value(QStringLiteral("sz")).toDouble(), styled ? 9.0 : 0.0);
            EXPECT_EQ(cell.value(QStringLiteral("border")).toString(),
                      styled && row <= 3 ? QStringLiteral("thin") : QString());
            EXPECT_EQ(cell.value(QStringLiteral("fill")).toString(),
                      styled && row == 3 ? QStringLiteral("FFC0C0FF") : QString());
        }
    }
    const QJsonObject money = sheet.cell(3, 2);
    EXPECT_EQ(money.value(QStringLiteral("fmt")).toString(), QStringLiteral("#0.00"));
    EXPECT_EQ(money.value(QStringLiteral("h")).toString(), QStringLiteral("right"));
    EXPECT_EQ(money.value(QStringLiteral("v")).toDouble(), 5.0);
    // The requested width goes through storedColumnWidth before being compared, since the
    // read-back gives the stored width. Column 1 was never set and reads as 0.
    EXPECT_DOUBLE_EQ(sheet.width(2), storedColumnWidth(12.5));
    EXPECT_EQ(sheet.width(1), 0.0);
}

TEST_F(WorkbookWriterTest, OneFormatPerDistinctStyleNotPerCell)
{
    {
        WorkbookWriter writer(path());
        WorkbookSheet& sheet = writer.addSheet(QStringLiteral("多"));
        // 20000 cells with only two style combinations: column 1 is bordered and centred, columns
        // 2–10 are only bordered.
        sheet.setThinBorders(CellRange::cells(1, 1, 2000, 10));
        sheet.setAlignment(CellRange::cells(1, 1, 2000, 1), HorizontalAlignment::Centre);
        for (int row = 1; row <= 2000; ++row)
            for (int column = 1; column <= 10; ++column)
                sheet.writeNumber(row, column, row * column);
        writer.save();
    }
    // The default format, bordered, bordered and centred.
    EXPECT_EQ(readWorkbook(path()).styleCount, 3);
}

TEST_F(WorkbookWriterTest, SheetsByIndexAndNameInTheirOrder)
{
    {
        WorkbookWriter writer(path());
        writer.addSheet(QStringLiteral("未开票 第1页"));
        writer.addSheet(QStringLiteral("未开票 第2页"));
        EXPECT_EQ(writer.sheetCount(), 2);
        // Sheet indexes start at 1, so sheet(2) is the second sheet added.
        EXPECT_EQ(writer.sheet(2).name(), QStringLiteral("未开票 第2页"));
        writer.sheet(QStringLiteral("未开票 第2页")).writeText(1, 1, QStringLiteral("x"));
        writer.sheet(1).writeText(1, 1, QStringLiteral("y"));
        // Looking up a name that was never added throws WorkbookError. No default sheet exists.
        EXPECT_THROW(writer.sheet(QStringLiteral("Sheet1")), WorkbookError);
        writer.save();
    }
    const ReadBackWorkbook book = readWorkbook(path());
    EXPECT_EQ(book.sheetNames(), (QStringList{QStringLiteral("未开票 第1页"), QStringLiteral("未开票 第2页")}));
    EXPECT_EQ(book.sheet(QStringLiteral("未开票 第2页")).cell(1, 1).value(QStringLiteral("v")).toString(),
              QStringLiteral("x"));
}

struct SheetNameCase {
    std::string_view name;
    QString sheet;
};
// A name of 32 characters, a name already taken by the fixture's first sheet, and a name with a
// slash. Together with the 31-character test below, this puts the length limit at 31.
const SheetNameCase kInvalidSheetNames[] = {
    {"thirty_two_characters", QString(32, QLatin1Char('x'))},
    {"taken", QStringLiteral("本月未开票")},
    {"slash", QStringLiteral("a/b")},
};

class WorkbookInvalidSheetNames : public WorkbookWriterTest, public ::testing::WithParamInterface<SheetNameCase> {};

TEST_P(WorkbookInvalidSheetNames, AreErrors)
{
    WorkbookWriter writer(path());
    writer.addSheet(QStringLiteral("本月未开票"));
    EXPECT_THROW(writer.addSheet(GetParam().sheet), WorkbookError);
}

INSTANTIATE_TEST_SUITE_P(Cases, WorkbookInvalidSheetNames, ::testing::ValuesIn(kInvalidSheetNames), CaseNamed());

TEST_F(WorkbookWriterTest, ThirtyOneCharactersMakeASheetName)
{
    WorkbookWriter writer(path());
    EXPECT_NO_THROW(writer.addSheet(QString(31, QLatin1Char('x'))));
}

// Once row 3 is written, writing row 2 throws std::logic_error. A bold range starting at row 3
// also throws, while one starting at row 4 is accepted. A merge over rows 5–6 is refused here as
// well.
TEST_F(WorkbookWriterTest, RowOrderIsEnforced)
{
    WorkbookWriter writer(path());
    WorkbookSheet& sheet = writer.addSheet(QStringLiteral("序"));
    sheet.writeText(3, 1, QStringLiteral("c"));
    EXPECT_THROW(sheet.writeText(2, 1, QStringLiteral("b")), std::logic_error);
    EXPECT_THROW(sheet.setBold(CellRange::cells(3, 1, 4, 1)), std::logic_error);
    EXPECT_NO_THROW(sheet.setBold(CellRange::cells(4, 1, 4, 1)));
    EXPECT_THROW(sheet.merge(CellRange::cells(5, 1, 6, 2)), std::logic_error);
}

// A file already at the target, with other content, must be replaced by the workbook. The folder
// then holds only book.xlsx, with no temporary file and no copy of the old one.
TEST_F(WorkbookWriterTest, SaveReplacesAnExistingFileAndLeavesNothingElse)
{
    QFile old(path());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    {
        WorkbookWriter writer(path());
        writer.addSheet(QStringLiteral("新")).writeText(1, 1, QStringLiteral("new"));
        writer.save();
    }
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("book.xlsx")});
    EXPECT_EQ(readWorkbook(path()).sheetNames(), QStringList{QStringLiteral("新")});
}

// A writer destroyed without save() removes its temporary file and never creates the target.
TEST_F(WorkbookWriterTest, AnUnsavedWorkbookLeavesNoFile)
{
    {
        WorkbookWriter writer(path());
        writer.addSheet(QStringLiteral("半")).writeText(1, 1, QStringLiteral("x"));
        EXPECT_EQ(folderEntries().size(), 1);   // the temporary file, beside the target
    }
    EXPECT_TRUE(folderEntries().isEmpty());
}

struct TargetCase {
    std::string_view name;
    // Three targets: a folder that does not exist, a path through a plain file, and a folder under
    // /sys.
    const char* target;   // in the test's folder unless absolute; not-a-folder is a plain file
};
const TargetCase kUnusableTargets[] = {
    {"missing_folder", "missing/book.xlsx"},
    {"file_as_folder", "not-a-folder/book.xlsx"},
    {"sys", "/sys/book.xlsx"},
};

class WorkbookUnusableTarget : public WorkbookWriterTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(WorkbookUnusableTarget, AFolderThatCannotTakeTheFileIsAnError)
{
    // Makes "not-a-folder" a plain file, so that "not-a-folder/book.xlsx" cannot be created.
    QFile plainFile(path(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(plainFile.open(QIODevice::WriteOnly));
    plainFile.close();
    try {
        const QString target = QString::fromUtf8(GetParam().target);
        // The constructor itself must throw; FAIL is reached only when it does not.
        WorkbookWriter writer(QDir::isAbsolutePath(target) ? target : path(target));
        FAIL() << "no error";
    } catch (const WorkbookError& error) {
        EXPECT_FALSE(error.description().isEmpty());
        EXPECT_NE(error.code(), 0);
    }
    // After the error, the folder holds nothing but the plain file made above.
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("not-a-folder")});
}

INSTANTIATE_TEST_SUITE_P(Cases, WorkbookUnusableTarget, ::testing::ValuesIn(kUnusableTargets), CaseNamed());

TEST_F(WorkbookWriterTest, CellTextsLoseTheirNulsAndLongOnesAreCut)
{
    // kMaxCellCharacters copies of U+7968 plus one more character, one over the limit.
    const QString tooLong = QString(kMaxCellCharacters, QChar(0x7968)) + QStringLiteral("尾");   // 票… and one more
    const QString exact = QString(kMaxCellCharacters, QLatin1Char('x'));
    {
        WorkbookWriter writer(path());
        WorkbookSheet& sheet = writer.addSheet(QStringLiteral("S"));
        sheet.writeText(1, 1, QStringLiteral("付款") + QChar(0) + QStringLiteral("人"));
        sheet.writeEntered(2, 1, tooLong);
        sheet.writeText(3, 1, exact);
        sheet.writeText(4, 1, tooLong);
        writer.save();
        // Rows 2 and 4 are cut. The exact-length row 3 is not cut, and dropping the NUL in row 1
        // is not counted.
        EXPECT_EQ(writer.cutCells(), 2);
    }
    const ReadBackSheet sheet = readWorkbook(path()).sheets[0];
    EXPECT_EQ(sheet.cell(1, 1)[QStringLiteral("v")].toString(), QStringLiteral("付款人"));
    const QString cut = sheet.cell(2, 1)[QStringLiteral("v")].toString();
    // The cut text keeps the limit's length and ends in 票 then "…". So one kept character is given
    // up for the ellipsis.
    EXPECT_EQ(cut.size(), kMaxCellCharacters);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("票…")));
    EXPECT_EQ(sheet.cell(3, 1)[QStringLiteral("v")].toString(), exact);
    // writeText and writeEntered cut the same text to the same result.
    EXPECT_EQ(sheet.cell(4, 1)[QStringLiteral("v")].toString(), cut);
    EXPECT_EQ(cutCellsNote(2), QStringLiteral("（2 个单元格的文字超过 32767 个字符，已截断）"));
    EXPECT_TRUE(cutCellsNote(0).isEmpty());
}

struct NameLengthCase {
    std::string_view name;
    int length;
};
const NameLengthCase kNameLengths[] = {{"length_200", 200}, {"length_250", 250}, {"length_255", 255}};

class WorkbookTargetNames : public WorkbookWriterTest, public ::testing::WithParamInterface<NameLengthCase> {};

TEST_P(WorkbookTargetNames, AnyNameTheFolderTakesCanBeTheTarget)
{
    // The name's length is exactly the case's length, for example 250 'n' plus ".xlsx" for 255.
    const QString name = QString(GetParam().length - 5, QLatin1Char('n')) + QStringLiteral(".xlsx");
    {
        WorkbookWriter writer(path(name));
        writer.addSheet(QStringLiteral("S")).writeText(1, 1, QStringLiteral("x"));
        writer.save();
    }
    EXPECT_TRUE(QFile::exists(path(name)));
    // Even at 255 characters, the temporary file is used and then removed, leaving only the
    // target.
    EXPECT_EQ(folderEntries(), QStringList{name}) << "no temporary file left";
}

INSTANTIATE_TEST_SUITE_P(Cases, WorkbookTargetNames, ::testing::ValuesIn(kNameLengths), CaseNamed());

// The read-back that stands between a written workbook and the file it replaces.
class ZipReadBack : public WorkbookWriterTest {
public:
    // Writes a one-sheet workbook through WorkbookWriter and keeps its bytes for the cases below.
    void SetUp() override
    {
        {
            WorkbookWriter writer(path());
            writer.addSheet(QStringLiteral("S")).writeText(1, 1, QStringLiteral("x"));
            writer.save();
        }
        QFile good(path());
        ASSERT_TRUE(good.open(QIODevice::ReadOnly));
        m_bytes = good.readAll();
    }
    // The bytes of a whole workbook.
    const QByteArray& bytes() const { return m_bytes; }
    // The workbook with a byte of the first part's compressed data changed, after its local
    // header, name and extra field.
    QByteArray flipped() const
    {
        const QByteArray& b = m_bytes;
        // A zip local header is 30 bytes, with the file name length at bytes 26–27 and the extra
        // field length at 28–29, both little-endian. The first part's data starts right after
        // them.
        const int firstData = 30 + uchar(b[26]) + 256 * uchar(b[27]) + uchar(b[28]) + 256 * uchar(b[29]);
        QByteArray changed = b;
        // XOR with 0x55 always changes the byte. It is the third byte of the compressed data.
        changed[firstData + 2] = char(changed[firstData + 2] ^ 0x55);
        return changed;
    }
    // A zip as a writer that lost its temporary data leaves it: every part present, and empty
    // or cut short.
    QByteArray zipOf(const QString& script) const
    {
        const QString made = path(QStringLiteral("made.xlsx"));
        // The script is appended after the lines that open made.xlsx for deflated writing, with
        // the archive path passed as sys.argv[1]. Python must exit with 0.
        EXPECT_EQ(QProcess::execute(QStringLiteral("/usr/bin/python3"),
                                    {QStringLiteral("-c"), QStringLiteral("import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED)\n")
                                                               + script, made}),
                  0);
        QFile file(made);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    // Writes the content over check.xlsx and returns zipProblem's answer; std::nullopt means no
    // problem was found.
    std::optional<QString> problemOf(const QByteArray& content) const
    {
        QFile file(path(QStringLiteral("check.xlsx")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        return zipProblem(file.fileName());
    }

private:
    QByteArray m_bytes;
};

TEST_F(ZipReadBack, AWholeWorkbookPasses)
{
    EXPECT_EQ(zipProblem(path()), std::nullopt);
    // A small archive holding one well-formed XML part also passes, so the check does not require
    // workbook parts.
    EXPECT_EQ(problemOf(zipOf(QStringLiteral("z.writestr('a.xml','<?xml version=\"1.0\"?>\\n<a x=\"1\"><b/></a>\\n')"))),
              std::nullopt)
        << "a whole part passes";
}

struct BrokenZipCase {
    std::string_view name;
    QByteArray (*content)(const ZipReadBack& test);
};
// An empty file, half an archive, a changed data byte, parts with empty content, an XML part cut
// off mid-element, and an archive with no entries. Each case builds its bytes from the fixture.
const BrokenZipCase kBrokenZips[] = {
    {"empty file", [](const ZipReadBack&) { return QByteArray(); }},
    {"cut in half", [](const ZipReadBack& t) { return t.bytes().left(t.bytes().size() / 2); }},
    {"a changed byte", [](const ZipReadBack& t) { return t.flipped(); }},
    {"empty parts",
     [](const ZipReadBack& t) {
         return t.zipOf(QStringLiteral("z.writestr('[Content_Types].xml','')\nz.writestr('xl/worksheets/sheet1.xml','')"));
     }},
    {"a part cut short",
     [](const ZipReadBack& t) {
         return t.zipOf(QStringLiteral("z.writestr('xl/worksheets/sheet1.xml','<?xml version=\"1.0\"?><worksheet><sheetData><row>')"));
     }},
    {"no parts", [](const ZipReadBack& t) { return t.zipOf(QString()); }},
};

class ZipReadBackRefusal : public ZipReadBack, public ::testing::WithParamInterface<BrokenZipCase> {};

TEST_P(ZipReadBackRefusal, OnlyAWholeWorkbookPassesTheReadBack)
{
    // Every broken case must report a problem; the case name is shown on failure.
    EXPECT_NE(problemOf(GetParam().content(*this)), std::nullopt) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ZipReadBackRefusal, ::testing::ValuesIn(kBrokenZips), CaseNamed());

} // namespace
