/*
 * Builds one result tab's panel for a ticket category. Object names and the caption come from a
 * per-category table, and the paging bar exists only when paging is asked for. arrange places the
 * children from twips through the scale. It carves the totals line out of the bottom of the grid's
 * area.
 */
#include "ui/CategoryPanel.h"

#include "filing/Paging.h"
#include "ui/ControlNames.h"
#include "ui/GridView.h"
#include "ui/PagingBar.h"
#include "ui/TotalsLine.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>

namespace {
constexpr int kTotalsLineHeight = 330;   // twips

struct PanelNames {
    const char* panel;
    const char* strip;
    int captionIndex;   // Label1 index
    int deptIndex;      // Label1 index
    const char* pagingBar;
    const char* pageLabel;
    const char* pageImages;
    const char* grid;
    const char* designCaption;
};

const PanelNames& namesOf(TicketCategory category)
{
    // The table is indexed by the category's integer value, so only the values 0, 1 and 2 select a
    // row.
    static const PanelNames names[] = {
        {"Picture2", "Picture4", 7, 8, "Picture12", "Label19", "Image2", "MSFlexGrid1", "本月未开票税额"},
        {"Picture6", "Picture7", 4, 5, "Picture14", "Label7", "Image3", "MSFlexGrid2", "本月已开票税额"},
        {"Picture8", "Picture9", 6, 10, "Picture15", "Label8", "Image4", "MSFlexGrid3", "本月补开票税额"},
    };
    return names[int(category)];
}
}

CategoryPanel::CategoryPanel(TicketCategory category, GridModel& model, bool paging, QWidget* parent)
    : QWidget(parent), m_category(category), m_strip(new QFrame(this)), m_caption(new QLabel(m_strip)),
      m_dept(new QLabel(this)), m_grid(new GridView(model, this)), m_totals(new TotalsLine(this))
{
    const PanelNames& names = namesOf(category);
    setObjectName(QString::fromLatin1(names.panel));
    m_strip->setObjectName(QString::fromLatin1(names.strip));
    m_caption->setObjectName(arrayMember(QStringLiteral("Label1"), names.captionIndex));
    // The design captions are UTF-8 literals, hence fromUtf8; the other names are ASCII and are
    // read with fromLatin1.
    m_caption->setText(QString::fromUtf8(names.designCaption));
    QFont captionFont = m_caption->font();
    captionFont.setBold(true);
    // Makes the caption bold at a quarter above the default size; for example 8 pt becomes 10 pt.
    captionFont.setPointSizeF(captionFont.pointSizeF() * 1.25);
    m_caption->setFont(captionFont);
    auto* stripLayout = new QHBoxLayout(m_strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->addWidget(m_caption, 0, Qt::AlignCenter);

    m_dept->setObjectName(arrayMember(QStringLiteral("Label1"), names.deptIndex));
    m_dept->setText(QStringLiteral("部门："));
    m_grid->setObjectName(QString::fromLatin1(names.grid));
    if (paging) {
        m_paging = new PagingBar(QString::fromLatin1(names.pagingBar), QString::fromLatin1(names.pageLabel),
                                 QString::fromLatin1(names.pageImages), this);
    }
}

void CategoryPanel::arrange(const ResultGeometry& geometry, const TwipsScale& scale)
{
    m_strip->setGeometry(scale.toPixels(geometry.captionStrip));
    m_dept->setGeometry(scale.toPixels(twips::deptLabel));
    if (m_paging)
        m_paging->setGeometry(scale.toPixels(geometry.pagingBar));
    // The totals line takes the bottom of the grid's place, so that it stays in sight.
    QRect grid = geometry.grid;
    // The totals line takes at most half the grid's height. A 500-twip grid gives 250 twips to the
    // totals, and a 4000-twip grid gives 330.
    const int totalsHeight = std::min(kTotalsLineHeight, grid.height() / 2);
    grid.setHeight(grid.height() - totalsHeight);
    m_grid->setGeometry(scale.toPixels(grid));
    m_grid->setScale(scale);
    // bottom() is top plus height minus one, so adding one starts the totals right under the
    // shortened grid. With top 1000 and height 4000, the grid keeps 3670 rows and the totals run
    // from 4670 to 4999.
    m_totals->setGeometry(scale.toPixels(QRect(grid.left(), grid.bottom() + 1, grid.width(), totalsHeight)));
}
