#pragma once
// Receipts for a FixtureDb: a receipt with its billing lines, batch and receipt type in one call.
#include "filing/Criteria.h"
#include "support/FixtureDb.h"

#include <QList>
#include <QString>
#include <QVariant>

// The receipt types the settings tests choose from: 01 收据 (普通), 02 定额发票 (定额), and the
// user-defined format ZD1 物业收据.
void insertReceiptTypeChoices(FixtureDb& db);

struct LineSpec {
    QString item = QStringLiteral("物业费");
    QVariant amount = QStringLiteral("100.00");
    QVariant rate = QStringLiteral("0.06");
    QVariant tax = QStringLiteral("5.66");
};

struct ReceiptSpec {
    QVariant id;            // 票据.ID; the next free one when not given
    QString dept = QStringLiteral("100");
    QString batch = QStringLiteral("B1");
    QString number;
    QVariant issued;        // "yyyy-mm-dd"
    QVariant paid;
    QVariant payer = QStringLiteral("付款人");
    QVariant exchanged;     // 内换日期
    QVariant exchangeNo;    // 内换票据编号
    QVariant exchangeBatch; // 对应调换票据入库单
    QVariant replacedBatch; // 被换票入库单编号
    QVariant replacedNo;    // 被换票票据编号
    QVariant device;        // 收款设备编号
    QVariant filedOn;       // 报税日期
    QVariant filedPeriod;   // 报税年月
    QList<LineSpec> lines = {LineSpec{}};
};

class ReceiptFixture {
public:
    enum class Types {
        T1InB1AndB2,   // receipt type T1 "收据" and batches B1, B2 of that type
        None,          // the test adds its own
    };
    explicit ReceiptFixture(FixtureDb& db, Types types = Types::T1InB1AndB2);

    void addType(const QString& code, const QString& name, bool fixedAmount = false);
    void addBatch(const QString& batch, const QString& typeCode);
    // Chooses a type for filing (票据类型报税).
    void chooseType(const QString& code, const QString& name);
    // Returns the receipt's ID.
    qint64 addReceipt(const ReceiptSpec& spec);

private:
    FixtureDb& m_db;
};

// The criteria the result tests run with: April 2020, department `dept` 财务部, the type 收据.
Criteria april2020(const QString& dept = QStringLiteral("100"));
