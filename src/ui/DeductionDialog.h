#pragma once
// The receipts behind the amount due's deduction, listed from a click on its figure.
#include <QDialog>

struct TaxDeduction;

class DeductionDialog : public QDialog {
    Q_OBJECT
public:
    DeductionDialog(const TaxDeduction& deduction, const QString& caption, QWidget* parent = nullptr);
};
