#pragma once
// The find line of a result window (Ctrl+F): the text to look for and 查找下一个 (F3). The
// window finds; the bar collects the text.
#include <QFrame>

class QLineEdit;
class QPushButton;

class FindBar : public QFrame {
    Q_OBJECT
public:
    explicit FindBar(QWidget* parent = nullptr);

    QString text() const;
    QLineEdit* edit() const { return m_edit; }
    // Shows the bar with its text selected, ready to be typed over.
    void open();

signals:
    void findNext();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLineEdit* m_edit;
    QPushButton* m_next;
};
