/*
 * Generates a reproducible demo data set of receipts: the fixed receipt types and formats, then
 * receipt batches, receipts and their billing lines, all drawn from one seeded Random.
 * ReceiptStream walks the months in order and, within each month, the departments in order. It
 * takes blank numbers from Batches, which writes a batch row whenever it opens a new run, and
 * hands each finished Receipt to ReceiptRows, which writes the receipt row and its lines and
 * counts them into the summary. Replacements planned for a later month wait per department in
 * ReceiptStream until block() reaches that month. Every month's rows must be flushed before its
 * transaction commits.
 */
#include "demo/DemoReceipts.h"

#include "db/Database.h"
#include "demo/DemoOrganisation.h"
#include "demo/DemoRows.h"
#include "db/Schema.h"

#include <QSqlError>
#include <array>
#include <limits>
#include <optional>
#include <random>
#include <span>
#include <vector>

namespace {

// mt19937_64 is specified bit for bit; the standard distributions are not, so the few we need
// are written here and a seed gives the same data with every standard library.
class Random {
public:
    explicit Random(quint64 seed) : m_engine(seed) {}

    // 0 <= result < n
    quint64 below(quint64 n)
    {
        // Rejection sampling: draws at or above limit are thrown away, so each residue of n is
        // equally likely; limit is the largest multiple of n that fits.
        constexpr quint64 top = std::numeric_limits<quint64>::max();
        const quint64 limit = top - top % n;
        quint64 x;
        do
            x = m_engine();
        while (x >= limit);
        return x % n;
    }
    // Both ends inclusive: between(1, 3) asks below(3) for 0..2 and adds 1.
    qint64 between(qint64 low, qint64 high) { return low + qint64(below(quint64(high - low + 1))); }
    // An index chosen in proportion to the weights.
    int pick(std::span<const int> weights)
    {
        int total = 0;
        for (int w : weights)
            total += w;
        // With weights {60, 40}, roll is 0..99; 0..59 returns 0 and 60..99 falls through to the
        // last index, which needs no test of its own.
        int roll = int(below(quint64(total)));
        const int count = int(weights.size());
        for (int i = 0; i < count - 1; ++i) {
            if (roll < weights[std::size_t(i)])
                return i;
            roll -= weights[std::size_t(i)];
        }
        return count - 1;
    }
    int weighted(std::initializer_list<int> weights) { return pick({weights.begin(), weights.size()}); }

private:
    std::mt19937_64 m_engine;
};

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// ---------------------------------------------------------------- receipt types and items

struct ReceiptTypeRow {
    const char* code;
    const char* name;
    const char* category;
    int fixedAmount;
    bool counted;   // preset in 票据类型报税
};

// The order of rows must match DemoReceiptType below, which indexes this table.
const ReceiptTypeRow demoReceiptTypes[] = {
    {"01", "收据", "收据", 0, true},
    {"02", "物业专用收据", "收据", 0, true},
    {"03", "停车定额票(5元)", "定额票", 1, true},
    {"04", "停车定额票(10元)", "定额票", 1, true},
    {"05", "押金收据", "收据", 0, false},
    {"06", "代收费收据", "收据", 0, false},
};
enum DemoReceiptType { Receipt01, Property02, Parking5, Parking10, Deposit05, Collection06, TypeCount };

struct FormatRow {
    const char* code;
    const char* name;
    int forReceipts;
    bool counted;
};
const FormatRow customFormats[] = {
    {"ZD01", "水电费专用收据", 1, true},
    {"ZD02", "会所消费单", 1, false},
    {"ZD03", "内部领料单", 0, false},
};

struct Item {
    const char* name;
    int rate;           // hundredths: 6 is 0.06
    qint64 low, high;   // amount range in cents
};

const Item items[] = {
    {"物业管理费", 6, 20000, 500000},   // 0: services (receipt types 01 and 02)
    {"停车管理费", 9, 10000, 80000},
    {"水费", 3, 2000, 30000},
    {"电费", 13, 5000, 80000},
    {"维修服务费", 6, 5000, 100000},
    {"维修材料费", 13, 2000, 60000},
    {"房屋租金", 9, 100000, 1500000},
    {"会议室租用费", 6, 20000, 200000},
    {"垃圾清运费", 6, 3000, 20000},
    {"代收款", 0, 1000, 100000},
    {"停车费", 3, 0, 0},                // 10: fixed amount
    {"装修押金", 0, 100000, 500000},    // 11: deposits
    {"出入证工本费", 3, 1000, 5000},
    {"代收水费", 3, 2000, 30000},       // 13: collections
    {"代收电费", 13, 5000, 80000},
    {"代收燃气费", 9, 2000, 20000},
};
// Weights of items 0 to 9, the services drawn for types 01 and 02.
constexpr int serviceWeights[] = {30, 14, 10, 10, 8, 6, 8, 4, 5, 5};
constexpr int parkingItem = 10;
constexpr int depositItem = 11;
constexpr int collectionItem = 13;
// Weights of items 13 to 15, the collections.
constexpr int collectionWeights[] = {4, 4, 2};
constexpr std::array<int, 4> taxedRates = {3, 6, 9, 13};

// Tax of an amount that includes it, rounded half away from zero to the cent.
qint64 taxOf(qint64 cents, int rate)
{
    const qint64 numerator = cents * rate;
    const qint64 denominator = 100 + rate;
    // Doubling numerator and denominator rounds to the nearest cent: 10600 cents at 6 gives 127306
    // / 212 = 600, and 100 cents at 3 gives 703 / 206 = 3.
    return (2 * numerator + denominator) / (2 * denominator);
}

// ---------------------------------------------------------------- receipts

struct Line {
    int item = 0;
    qint64 cents = 0;
    int rate = 0;
};

struct Lines {
    std::array<Line, 3> line;
    int count = 0;
    bool taxed() const
    {
        for (int i = 0; i < count; ++i)
            if (line[std::size_t(i)].rate != 0)
                return true;
        return false;
    }
    // Only the first `before` lines are searched, so fillLines can test a new item against the
    // lines already filled.
    bool hasItem(int item, int before) const
    {
        for (int i = 0; i < before; ++i)
            if (line[std::size_t(i)].item == item)
                return true;
        return false;
    }
};

// A moment of a day: date and second of the day.
struct Stamp {
    QDate date;
    int second = 0;
    QString text() const { return demoDateTimeText(date, second); }
};

struct Receipt {
    int type = 0;
    QString batchNo, receiptNo;
    Stamp issued;
    // Null strings here are written as NULL by DemoRows::text.
    QString paid, payer, device;                      // null: NULL
    QString exchangedOn, exchangeNo, exchangeBatch;   // null: not exchanged
    QString replacedBatch, replacedNo;                // null: an ordinary receipt
    // Month index of the exchange or replacement, -1 when there is none; filingMonth reads it.
    int exchangeMonth = -1;
    // Month index whose filing period the receipt belongs to, -1 when it is not filed.
    int filedMonth = -1;
    Lines lines;
};

// Blank receipts come in batches of one type; each batch holds a run of receipt numbers.
class Batches {
public:
    Batches(const DemoTarget& db, std::size_t departmentCount)
        : m_rows(db, schema::batch::table, {schema::batch::batchNo, schema::batch::receiptType}),
          m_current(departmentCount * TypeCount)
    {
    }
    // The next blank receipt of the department and type: (batch, number).
    std::pair<QString, QString> take(int dept, int type)
    {
        // One slot per department and type, so each department draws from its own open batch of
        // each type.
        Current& current = m_current[std::size_t(dept) * TypeCount + std::size_t(type)];
        if (current.left == 0) {
            current.batchNo = QString::asprintf("RK%07lld", ++m_batchCount);
            current.next = m_nextNumber[std::size_t(type)];
            current.left = batchSize;
            // The per-type counter advances by a whole batch, so batches of one type never share
            // numbers even across departments: the first Receipt01 batch holds 10000001 to
            // 10000250 and the next, of any department, starts at 10000251.
            m_nextNumber[std::size_t(type)] += batchSize;
            // The batch row is gathered as soon as the batch opens, before any receipt that uses
            // it.
            m_rows.text(current.batchNo).text(text(demoReceiptTypes[type].code));
            m_rows.endRow();
        }
        --current.left;
        return {current.batchNo, QString::number(current.next++)};
    }
    void flush() { m_rows.flush(); }

private:
    static constexpr int batchSize = 250;
    struct Current {
        QString batchNo;
        qint64 next = 0;
        int left = 0;
    };
    DemoRows m_rows;
    std::vector<Current> m_current;
    // Eight-digit numbers, one range per type.
    std::array<qint64, TypeCount> m_nextNumber = {10000001, 20000001, 30000001, 40000001, 50000001, 60000001};
    qint64 m_batchCount = 0;
};

class ReceiptRows {
public:
    ReceiptRows(const DemoTarget& db, QDate firstMonth, DemoSummary& summary)
        : m_summary(summary), m_receipts(db, schema::receipt::table, receiptColumns()), m_lines(db, schema::billingLine::table, lineColumns())
    {
        for (int m = 0; m < demo::months; ++m) {
            const QDate month = firstMonth.addMonths(m);
            m_months.push_back(month.toString(QStringLiteral("yyyyMM")));
            // Filed on the 8th of the following month, in the afternoon.
            m_filedOn.push_back(demoDateTimeText(month.addMonths(1).addDays(7), 16 * 3600 + 30 * 60));
        }
    }

    const QString& month(int index) const { return m_months[std::size_t(index)]; }

    void write(const QString& dept, const Receipt& r)
    {
        const bool filed = r.filedMonth >= 0;
        // IDs given, not generated: a T-SQL copy then holds the same IDs as the SQLite file.
        m_receipts.number(m_summary.receipts + 1).text(dept).text(r.batchNo).text(r.receiptNo).text(r.issued.text()).text(r.paid).text(r.payer);
        m_receipts.text(r.exchangedOn).text(r.exchangeNo).text(r.exchangeBatch).text(r.exchangeNo);
        m_receipts.text(r.replacedBatch).text(r.replacedNo).text(r.device);
        if (filed)
            m_receipts.text(m_filedOn[std::size_t(r.filedMonth)]).text(demo::filer).text(month(r.filedMonth));
        else
            m_receipts.null().null().null();
        m_receipts.endRow();
        for (int i = 0; i < r.lines.count; ++i) {
            const Line& line = r.lines.line[i];
            // Lines are linked to their receipt by receipt and batch number.
            m_lines.text(r.receiptNo).text(r.batchNo).text(text(items[line.item].name));
            m_lines.hundredths(line.cents).hundredths(line.rate).hundredths(taxOf(line.cents, line.rate));
            m_lines.endRow();
        }
        ++m_summary.receipts;
        m_summary.billingLines += r.lines.count;
        // The summary counts replacements and exchanges from the null-ness of the fields, so an
        // exchange for an invoice and the replaced side of a replacement both count as exchanged.
        m_summary.replacements += r.replacedNo.isNull() ? 0 : 1;
        m_summary.exchanged += r.exchangedOn.isNull() ? 0 : 1;
        m_summary.filed += filed ? 1 : 0;
    }

    void flush()
    {
        m_receipts.flush();
        m_lines.flush();
    }

private:
    static QStringList receiptColumns()
    {
        namespace r = schema::receipt;
        return {r::id, r::dept, r::batchNo, r::receiptNo, r::issuedOn, r::paidOn, r::payer, r::exchangedOn,
                r::exchangeReceiptNo, r::exchangeBatchNo, r::exchangeCounterpartNo, r::replacedBatchNo,
                r::replacedReceiptNo, r::deviceSerial, r::filedOn, r::filedBy, r::filedPeriod};
    }
    static QStringList lineColumns()
    {
        namespace l = schema::billingLine;
        return {l::receiptNo, l::batchNo, l::item, l::amount, l::rate, l::tax};
    }

    DemoSummary& m_summary;
    DemoRows m_receipts;
    DemoRows m_lines;
    std::vector<QString> m_months;
    std::vector<QString> m_filedOn;
};

// POS serials of a department with the weight of each; a null serial stands for no device.
struct Devices {
    std::vector<QString> serials;
    std::vector<int> weights;
};

Devices devicesOf(const QString& dept)
{
    if (dept == demo::posDept) {
        // Lengths 1 to 12, so that "9" sorts before "10"; 77 is in no POS group.
        return {{QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("77"), QStringLiteral("ZZ01"),
                 QStringLiteral("P1"), QStringLiteral("P20"), QStringLiteral("SW880001"),
                 QStringLiteral("TC2011000123"), QStringLiteral("OS01"), QString()},
                {10, 10, 3, 6, 8, 8, 8, 8, 6, 15}};
    }
    // Every other department has two serials derived from its code, each used 40% of the time, and
    // no device for the remaining 20%.
    return {{dept + QStringLiteral("-1"), dept + QStringLiteral("-2"), QString()}, {40, 40, 20}};
}

class ReceiptStream {
public:
    // m_batches is built from m_depts.size(), which depends on m_depts being declared before
    // m_batches.
    ReceiptStream(const DemoTarget& db, const DemoOptions& options, QDate firstMonth, DemoSummary& summary)
        : m_random(options.seed),
          m_firstMonth(firstMonth),
          m_depts(demoIssuingDepartments()),
          m_batches(db, m_depts.size()),
          m_rows(db, firstMonth, summary),
          m_later(m_depts.size()),
          m_total(options.receipts)
    {
        for (const IssuingDept& dept : m_depts) {
            m_devices.push_back(devicesOf(dept.code));
            // The total weight covers every department and month, so month() can scale
            // options.receipts by the share already done.
            for (int m = 0; m < demo::months; ++m)
                m_totalWeight += dept.weight * monthWeight(m);
        }
    }

    // Every department's receipts of one month, so that the running total follows the weights.
    void month(int m)
    {
        for (std::size_t d = 0; d < m_depts.size(); ++d) {
            m_weightDone += m_depts[d].weight * monthWeight(m);
            // The quota is the cumulative target minus what was already written, so rounding never
            // piles up and the last department of the last month brings the total to exactly
            // m_total. With a total of 1000 and a share of 20 out of 200, the target is 100.
            // Planned replacements written beyond a quota shrink the next quotas.
            block(int(d), m, m_total * m_weightDone / m_totalWeight - m_written);
        }
    }

    // The heavy last month of one ordinary department: of every ten receipts one is exchanged
    // for an invoice, one replaced within the month, one the replacement.
    void hot(qint64 count)
    {
        const int d = deptIndex(demo::hotDept);
        const int m = demo::months - 1;
        for (qint64 i = 0; i < count; ++i) {
            // Weights {60, 40} draw only types 01 and 02.
            Receipt r = newReceipt(d, m, m_random.weighted({60, 40}), true);
            std::optional<Receipt> replacement;
            if (i % 10 == 0)
                exchangeForInvoice(r, m, m);
            else if (i % 10 == 1 && i + 1 < count)
                replacement = replace(d, r, m, m);
            r.filedMonth = filingMonth(r, m);
            m_rows.write(m_depts[std::size_t(d)].code, r);
            if (replacement) {
                m_rows.write(m_depts[std::size_t(d)].code, *replacement);
                ++i;
            }
        }
    }

    void flush()
    {
        m_batches.flush();
        m_rows.flush();
    }

private:
    struct Planned {
        int month;
        Receipt receipt;
    };

    static constexpr qint64 monthWeight(int m) { return 20 + m; }   // business grows a little
    // Months are counted back from the last one: filedFrom and filedTo mark the oldest and newest
    // filed months.
    static bool isFiledMonth(int m) { return m >= demo::months - 1 - demo::filedFrom && m <= demo::months - 1 - demo::filedTo; }
    // Only receipts of a preset type with at least one taxed line go into filing.
    static bool counts(const Receipt& r) { return demoReceiptTypes[r.type].counted && r.lines.taxed(); }

    int deptIndex(const QString& code) const
    {
        for (std::size_t d = 0; d < m_depts.size(); ++d)
            if (m_depts[d].code == code)
                return int(d);
        throw DbError(QStringLiteral("演示部门 %1 不存在").arg(code));
    }

    void block(int d, int m, qint64 quota)
    {
        const QString& dept = m_depts[std::size_t(d)].code;
        qint64 written = 0;
        // Replacements planned in earlier months: their replaced receipts already point at them.
        std::vector<Planned>& later = m_later[std::size_t(d)];
        // Replacements due later are moved back into `later`; the due ones are written first and
        // count against the quota.
        std::vector<Planned> notYet;
        for (Planned& planned : later) {
            if (planned.month == m) {
                m_rows.write(dept, planned.receipt);
                ++written;
            } else {
                notYet.push_back(std::move(planned));
            }
        }
        later = std::move(notYet);

        std::vector<Receipt> sameMonth;
        // Same-month replacements wait in sameMonth but already count against the quota.
        const auto room = [&] { return quota - written - qint64(sameMonth.size()); };
        while (room() > 0) {
            // Weights follow DemoReceiptType: 45 for 01, 30 for 02, and so on.
            Receipt r = newReceipt(d, m, m_random.weighted({45, 30, 6, 6, 6, 7}), false);
            // Outcomes: 0 nothing (78), 1 exchanged for an invoice this month, 2 exchanged one to
            // three months later, 3 replaced.
            switch (m_random.weighted({78, 8, 6, 8})) {
            case 1:
                exchangeForInvoice(r, m, m);
                break;
            case 2:
                exchangeForInvoice(r, m, m + 1 + m_random.weighted({60, 30, 10}));
                break;
            case 3: {
                // The replacement lands this month or one or two months later.
                const int target = m + m_random.weighted({50, 30, 20});
                const bool replaceable = r.type == Receipt01 || r.type == Property02;
                // A same-month replacement needs room for two receipts: the one being made and its
                // replacement.
                if (!replaceable || target >= demo::months || (target == m && room() < 2))
                    break;
                Receipt replacement = replace(d, r, m, target);
                if (target == m)
                    sameMonth.push_back(std::move(replacement));
                else
                    later.push_back({target, std::move(replacement)});
                break;
            }
            default:
                break;
            }
            // Filing is decided after the exchange or replacement, because filingMonth reads
            // exchangeMonth.
            r.filedMonth = filingMonth(r, m);
            m_rows.write(dept, r);
            ++written;
        }
        // Same-month replacements are written after every original of the block, so each one
        // follows the receipt it replaces.
        for (const Receipt& replacement : sameMonth)
            m_rows.write(dept, replacement);
        m_written += written + qint64(sameMonth.size());
    }

    // Filed with its own month when that month is filed, else with the month of its exchange.
    int filingMonth(const Receipt& r, int issueMonth) const
    {
        if (!counts(r))
            return -1;
        if (isFiledMonth(issueMonth))
            return issueMonth;
        // A receipt issued in an unfiled month but exchanged in a later, filed month is filed with
        // that later month.
        if (r.exchangeMonth > issueMonth && isFiledMonth(r.exchangeMonth))
            return r.exchangeMonth;
        return -1;
    }

    // The receipt that replaces r in month `target`; r is marked as exchanged for it.
    Receipt replace(int d, Receipt& r, int m, int target)
    {
        Receipt x;
        x.type = r.type;
        // The replacement comes from the same department's open batch of the same type.
        std::tie(x.batchNo, x.receiptNo) = m_batches.take(d, x.type);
        x.issued = target == m ? stampAfter(r.issued) : randomStamp(target);
        x.paid = demoDateText(x.issued.date);
        x.payer = r.payer;
        x.device = device(d);
        x.replacedBatch = r.batchNo;
        x.replacedNo = r.receiptNo;
        x.lines = r.lines;
        // The replacement's filing is settled here, since block() and hot() write it without
        // calling filingMonth.
        x.filedMonth = isFiledMonth(target) && counts(x) ? target : -1;
        // The replaced receipt points at its replacement through the same exchange fields that
        // invoices use.
        r.exchangedOn = x.issued.text();
        r.exchangeNo = x.receiptNo;
        r.exchangeBatch = x.batchNo;
        r.exchangeMonth = target;
        return x;
    }

    void exchangeForInvoice(Receipt& r, int m, int exchangeMonth)
    {
        // An exchange that would fall after the last month is dropped and the receipt stays
        // unexchanged.
        if (exchangeMonth >= demo::months)
            return;
        r.exchangedOn = (exchangeMonth == m ? stampAfter(r.issued) : randomStamp(exchangeMonth)).text();
        // Invoice numbers run from 44000001 in the order exchanges are made.
        r.exchangeNo = QString::number(44000000 + ++m_invoiceCount);
        r.exchangeBatch = QStringLiteral("FP") + m_rows.month(exchangeMonth);
        r.exchangeMonth = exchangeMonth;
    }

    Receipt newReceipt(int d, int m, int type, bool hot)
    {
        Receipt r;
        r.type = type;
        std::tie(r.batchNo, r.receiptNo) = m_batches.take(d, type);
        r.issued = randomStamp(m);
        // Index 0 to 3 sets the payment that many days before issue; index 4 leaves paid null.
        const int paidBefore = m_random.weighted({695, 150, 100, 50, 5});   // days; the last: unknown
        if (paidBefore < 4)
            r.paid = demoDateText(r.issued.date.addDays(-paidBefore));
        r.payer = payer();
        r.device = device(d);
        r.lines = lines(type, hot);
        return r;
    }

    Lines lines(int type, bool hot)
    {
        Lines result;
        switch (type) {
        case Receipt01:
        case Property02:
            // Hot receipts draw 1 to 3 lines evenly; ordinary ones 1, 2 or 3 lines with weights
            // 40, 35 and 25.
            result.count = hot ? int(m_random.between(1, 3)) : 1 + m_random.weighted({40, 35, 25});
            fillLines(result, 0, serviceWeights);
            break;
        case Parking5:
        case Parking10:
            result.count = 1;
            // Fixed-amount tickets carry 500 or 1000 cents and the parking item's own rate.
            result.line[0] = {parkingItem, type == Parking5 ? 500 : 1000, items[parkingItem].rate};
            break;
        case Deposit05:
            result.count = 1 + m_random.weighted({70, 30});
            result.line[0] = line(depositItem);
            // The second line is drawn even when count is 1; only the first count lines are
            // written.
            result.line[1] = line(depositItem + 1);
            break;
        default:
            result.count = 1 + m_random.weighted({75, 25});
            // Collection receipts draw one or two of the three collection items.
            fillLines(result, collectionItem, collectionWeights);
            break;
        }
        return result;
    }

    // Lines of distinct items from firstItem on, each drawn with its weight.
    void fillLines(Lines& lines, int firstItem, std::span<const int> weights)
    {
        for (int i = 0; i < lines.count; ++i) {
            int item;
            do
                item = firstItem + m_random.pick(weights);
            while (lines.hasItem(item, i));
            lines.line[std::size_t(i)] = line(item);
        }
    }

    Line line(int item)
    {
        const Item& it = items[item];
        int rate = it.rate;
        // Now and then a line carries another rate than its item's usual one.
        if (rate != 0 && m_random.below(20) == 0)
            rate = taxedRates[m_random.below(taxedRates.size())];
        return {item, m_random.between(it.low, it.high), rate};
    }

    Stamp randomStamp(int m)
    {
        const QDate first = m_firstMonth.addMonths(m);
        // Any day of the month, between 08:00:00 and 18:59:59.
        return {first.addDays(m_random.between(0, first.daysInMonth() - 1)), int(m_random.between(8 * 3600, 19 * 3600 - 1))};
    }

    // A moment after `from`, within its month.
    Stamp stampAfter(const Stamp& from)
    {
        const int day = int(m_random.between(from.date.day(), from.date.daysInMonth()));
        if (day == from.date.day()) {
            // On the same day the result is at least a minute later, up to four hours, held within
            // 23:59:59: from 18:30:00 it falls between 18:31:00 and 22:31:00.
            const int earliest = std::min(from.second + 60, 86399);
            return {from.date, int(m_random.between(earliest, std::min(86399, earliest + 4 * 3600)))};
        }
        // A later day of the month gets a time within business hours.
        return {QDate(from.date.year(), from.date.month(), day), int(m_random.between(8 * 3600, 19 * 3600 - 1))};
    }

    QString device(int d)
    {
        const Devices& devices = m_devices[std::size_t(d)];
        // The null serial of devicesOf becomes a NULL device when written.
        return devices.serials[std::size_t(m_random.pick(devices.weights))];
    }

    QString personName()
    {
        static const char* const surnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周",
                                               "徐", "孙", "马", "朱", "胡", "郭", "何", "林", "高", "罗"};
        static const char* const given[] = {"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋",
                                            "勇", "艳", "杰", "娟", "涛", "明", "超", "秀", "霞", "平",
                                            "刚", "桂", "英", "华", "建", "文", "辉", "玲", "鹏", "宇"};
        QString name = text(surnames[m_random.below(std::size(surnames))]);
        // The given name has one or two characters.
        const int length = 1 + int(m_random.below(2));
        for (int i = 0; i < length; ++i)
            name += text(given[m_random.below(std::size(given))]);
        return name;
    }

    QString room()
    {
        // Building, unit, floor and a two-digit room: floor 15 and room 2 give "1502".
        return QStringLiteral("%1栋%2单元%3%4室")
            .arg(m_random.between(1, 12))
            .arg(m_random.between(1, 4))
            .arg(m_random.between(1, 28))
            .arg(m_random.between(1, 4), 2, 10, QLatin1Char('0'));
    }

    QString payer()
    {
        static const char* const places[] = {"Aldwick", "Brenmoor", "Calder", "Ostrel", "Pemberley", "Quillon"};
        static const char* const kinds[] = {"商贸有限公司", "科技有限公司", "餐饮管理有限公司", "律师事务所", "文化传媒有限公司"};
        // 50 a person, 25 a room and a person, 20 a company, 4 a person and a room on two lines, 1
        // no payer.
        switch (m_random.weighted({50, 25, 20, 4, 1})) {
        case 0:
            return personName();
        case 1:
            return room() + QLatin1Char(' ') + personName();
        case 2:
            return text(places[m_random.below(std::size(places))]) + text(kinds[m_random.below(std::size(kinds))]);
        case 3:
            return personName() + QStringLiteral("\r\n") + room();
        default:
            return QString();
        }
    }

    Random m_random;
    QDate m_firstMonth;
    std::vector<IssuingDept> m_depts;
    std::vector<Devices> m_devices;
    Batches m_batches;
    ReceiptRows m_rows;
    std::vector<std::vector<Planned>> m_later;   // per department
    qint64 m_total;
    qint64 m_totalWeight = 0;
    qint64 m_weightDone = 0;
    qint64 m_written = 0;
    qint64 m_invoiceCount = 0;
};

} // namespace

void writeDemoReceiptTypes(const DemoTarget& db)
{
    using namespace schema;
    DemoRows type(db, receiptType::table, {receiptType::code, receiptType::name, receiptType::category, receiptType::fixedAmount});
    DemoRows format(db, customFormat::table, {customFormat::code, customFormat::name, customFormat::forReceipts});
    DemoRows filing(db, filingType::table, {filingType::code, filingType::name, filingType::category, filingType::fixedAmount});
    // Every type goes into the type table; the ones marked counted are also written into the
    // filing preset.
    for (const ReceiptTypeRow& row : demoReceiptTypes) {
        type.text(text(row.code)).text(text(row.name)).text(text(row.category)).number(row.fixedAmount);
        type.endRow();
        if (row.counted) {
            filing.text(text(row.code)).text(text(row.name)).text(text(row.category)).number(row.fixedAmount);
            filing.endRow();
        }
    }
    for (const FormatRow& row : customFormats) {
        format.text(text(row.code)).text(text(row.name)).number(row.forReceipts);
        format.endRow();
        if (row.counted) {
            // Counted custom formats enter the filing preset with category 自定义 and no fixed
            // amount.
            filing.text(text(row.code)).text(text(row.name)).text(QStringLiteral("自定义")).number(0);
            filing.endRow();
        }
    }
    // Rows wait in the gatherers until flush or until enough have gathered, so all three must be
    // flushed.
    type.flush();
    format.flush();
    filing.flush();
}

void writeDemoReceipts(const DemoTarget& db, const DemoOptions& options, QDate firstMonth, DemoSummary& summary)
{
    ReceiptStream stream(db, options, firstMonth, summary);
    for (int m = 0; m < demo::months; ++m) {
        db.begin();
        stream.month(m);
        // Rows still gathered must be inserted before the commit, or they would land in no
        // transaction or the next one.
        stream.flush();
        db.commit();
    }
    db.begin();
    const qint64 before = summary.receipts;
    stream.hot(options.hot);
    stream.flush();
    db.commit();
    // The hot receipts are counted as the growth of the receipt count across this last
    // transaction.
    summary.hotReceipts = summary.receipts - before;
}
