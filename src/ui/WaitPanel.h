#pragma once
// The wait panel, centred over a result window while its work runs: what is being done and how
// far it has come (Label6), and 取消. In the statistics window it is Picture13.
#include <QFrame>

class QLabel;
class QPushButton;

class WaitPanel : public QFrame {
    Q_OBJECT
public:
    WaitPanel(const QString& objectName, QWidget* window);

    // Shows the panel in front with its first text.
    void start(const QString& text);
    void setText(const QString& text);
    QString text() const;
    QPushButton* cancelButton() const { return m_cancel; }

signals:
    void cancelRequested();

private:
    QLabel* m_text;
    QPushButton* m_cancel;
};
