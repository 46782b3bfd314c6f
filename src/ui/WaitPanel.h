#pragma once
// The wait panel, centred over a window while its work runs: a headline (Label6; the result
// windows' "正在进行票据信息统计，请稍等......"), under it what is being done and how far it has
// come (LabelWaitStep), and 取消. In the statistics window it is Picture13.
#include <QFrame>

class QLabel;
class QPushButton;

class WaitPanel : public QFrame {
    Q_OBJECT
public:
    // No headline: the step alone, in its place.
    WaitPanel(const QString& objectName, QWidget* window, const QString& headline = QString());

    // Shows the panel in front with its first step.
    void start(const QString& step);
    void setText(const QString& step);
    // The step and its count.
    QString text() const;
    QPushButton* cancelButton() const { return m_cancel; }

signals:
    void cancelRequested();

private:
    QLabel* m_headline;
    QLabel* m_text;
    QPushButton* m_cancel;
};
