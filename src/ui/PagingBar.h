#pragma once
// A category's paging bar: the page label and the four page images (first, previous, next,
// last) with their tool tips.
#include <QFrame>

class QLabel;

class PagingBar : public QFrame {
    Q_OBJECT
public:
    // barName "Picture12", labelName "Label19", imagesName "Image2" (members Image2_0 … Image2_3).
    PagingBar(const QString& barName, const QString& labelName, const QString& imagesName, QWidget* parent = nullptr);

    void setLabel(const QString& text);
    QString label() const;

signals:
    // 0 首页, 1 上一页, 2 下一页, 3 尾页.
    void navigate(int index);

private:
    QLabel* m_label;
};
