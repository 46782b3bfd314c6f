#pragma once
// The receipts of an exchange trail: read by ID or by keys, each with what a clerk asks about it
// (department, dates, the tax of its taxed lines, its filing) and which category of which month
// lists it.
#include "db/Database.h"
#include "db/Money.h"
#include "filing/ReceiptListing.h"
#include "filing/Statements.h"

#include <QHash>
#include <optional>
#include <vector>

struct TrailReceipt {
    qint64 id = 0;
    QString deptCode;
    QString deptName;
    QString batchNo;              // 入库单编号
    QString receiptNo;            // 票据编号
    QString typeName;             // 票据类型 of its batch; empty when the batch has none
    bool typeFiled = false;       // 票据类型报税 holds that type
    QString device;               // 收款设备编号
    QString issuedOn;             // 开票日期 "yyyy-mm-dd"
    QString exchangedOn;          // 内换日期
    ReplacedKey exchangedFor;     // 对应调换票据入库单, 内换票据编号
    ReplacedKey replaces;         // 被换票入库单编号, 被换票票据编号
    int taxedLines = 0;           // lines whose 税率 is not 0
    std::optional<Money> tax;     // their 税额, each rounded to two decimals; nothing when one is no amount
    QString filedMonth;           // 报税年月
    QString filer;                // 报税人
    QString filedOn;              // 报税日期
    ReceiptFacts facts;
    // Which category of which month lists it (with the POS group for the POS-group department),
    // the month whose amount due deducts it, and why nothing lists it.
    std::vector<Listing> listings;
    QStringList listingGroups;    // the POS groups that hold its device
    QString deductedIn;
    QString notListedBecause;

    bool hasExchange() const { return !exchangedFor.receiptNo.isEmpty(); }
    bool hasReplaced() const { return !replaces.receiptNo.isEmpty(); }
    ReplacedKey key() const { return {batchNo, receiptNo}; }
};

class TrailReader {
public:
    explicit TrailReader(Database& db);

    std::vector<TrailReceipt> byId(qint64 id);
    std::vector<TrailReceipt> byKey(const ReplacedKey& key);
    // Receipts whose 被换票 names the key (they replaced it).
    std::vector<TrailReceipt> replacing(const ReplacedKey& key);
    // Receipts whose 内换 names the key (they were exchanged for it).
    std::vector<TrailReceipt> exchangedInto(const ReplacedKey& key);

    // Taxed lines, listings and notes, once every receipt of the trail is known (a replacement's
    // listing depends on the receipt it replaced).
    void complete(std::vector<TrailReceipt>& receipts);

private:
    std::vector<TrailReceipt> read(const SqlText& where);
    void readLines(TrailReceipt& receipt);
    QStringList groupsOf(const TrailReceipt& receipt);
    void list(TrailReceipt& receipt, const std::vector<TrailReceipt>& all);

    Database& m_db;
    QHash<QString, QString> m_deptNames;
    std::optional<QHash<QString, QStringList>> m_deviceGroups;   // serial -> groups, read when needed
};
