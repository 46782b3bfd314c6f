#pragma once
// Picture13, the statistics window's wait panel: "正在进行票据信息统计，请稍等......" (Label6),
// centred over the window while a run queries.
#include <QFrame>

class WaitPanel : public QFrame {
    Q_OBJECT
public:
    explicit WaitPanel(QWidget* window);

    // Shows the panel in front and paints it before the window stops answering.
    void showNow();
};
