/*
 * Builds the left criteria band of a result window: fixed labels and controls placed from twips
 * rectangles, a read-only type box with a floating tick-list drop-down, year and month lists, and
 * a filterable department tree. Every choice of a department, by click, key or code, ends in
 * chooseNode, which records m_dept, marks the node and emits departmentChosen. arrange stores the
 * band and scale that showDropDown later uses to place the drop-down. Ticks in the drop-down
 * become m_typeNames only when 关闭 applies them.
 */
#include "ui/CriteriaPanel.h"

#include "ui/ControlNames.h"
#include "ui/ResultImages.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {
// Design places in the left band, twips.
constexpr QRect kTypeLabel{120, 120, 3750, 300};
constexpr QRect kTypeBox{120, 450, 3405, 330};
constexpr QRect kDropButton{3525, 450, 345, 330};
constexpr QRect kPeriodLabel{120, 990, 1260, 300};
constexpr QRect kYears{1380, 945, 975, 330};
constexpr QRect kYearWord{2385, 990, 255, 300};
constexpr QRect kMonths{2655, 945, 735, 330};
constexpr QRect kMonthWord{3420, 990, 300, 300};
constexpr QRect kDeptWord{120, 1440, 1500, 300};
constexpr QRect kTreeFilter{1380, 1395, 2490, 330};
// Size of the drop-down in twips; its top-left comes from ResultLayout::dropDownTopLeft for the
// band and the type box.
constexpr QSize kDropDown{3750, 3300};

// These labels need only a name and a text; their places go into m_places with the rest.
QLabel* fixedLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}
}

CriteriaPanel::CriteriaPanel(const CriteriaTexts& texts, QWidget* window)
    : QFrame(window), m_texts(texts), m_typeBox(new QLineEdit(this)), m_dropButton(new QToolButton(this)),
      m_years(new QComboBox(this)), m_months(new QComboBox(this)), m_tree(new DeptTreeView(this)),
      m_treeFilter(new QLineEdit(this))
{
    setObjectName(QStringLiteral("Picture1"));
    setFrameShape(QFrame::StyledPanel);
    // Four labels are members of the Label1 array, named by arrayMember, so the 年 label is
    // "Label1_2".
    const QString label1 = QStringLiteral("Label1");
    // Each fixed control with its design rectangle; arrange places them all in one call, while the
    // tree is placed from its own geometry.
    m_places = {
        {fixedLabel(QStringLiteral("Label3"), texts.typeLabel, this), kTypeLabel},
        {m_typeBox, kTypeBox},
        {m_dropButton, kDropButton},
        {fixedLabel(arrayMember(label1, 0), texts.periodLabel, this), kPeriodLabel},
        {m_years, kYears},
        {fixedLabel(arrayMember(label1, 2), QStringLiteral("年"), this), kYearWord},
        {m_months, kMonths},
        {fixedLabel(arrayMember(label1, 1), QStringLiteral("月"), this), kMonthWord},
        {fixedLabel(arrayMember(label1, 3), QStringLiteral("选择部门"), this), kDeptWord},
        {m_treeFilter, kTreeFilter},
    };
    m_treeFilter->setObjectName(QStringLiteral("TreeFilter"));
    m_treeFilter->setPlaceholderText(QStringLiteral("查找部门：编号或名称"));
    m_treeFilter->setClearButtonEnabled(true);
    // Each keystroke in the filter re-filters the tree.
    connect(m_treeFilter, &QLineEdit::textChanged, this, &CriteriaPanel::filterTree);

    m_typeBox->setObjectName(QStringLiteral("Text1"));
    // Read-only: the types change only through the drop-down.
    m_typeBox->setReadOnly(true);
    m_dropButton->setObjectName(QStringLiteral("Command7"));
    m_dropButton->setIcon(resultIcon(QStringLiteral("result_dropdown")));
    connect(m_dropButton, &QToolButton::clicked, this, &CriteriaPanel::showDropDown);

    m_years->setObjectName(QStringLiteral("Combo1"));
    m_months->setObjectName(QStringLiteral("Combo2"));
    // activated fires only on a user's pick, so setPeriod's own index changes emit no
    // periodPicked.
    connect(m_years, &QComboBox::activated, this, [this] { emit periodPicked(PeriodPick::Year); });
    connect(m_months, &QComboBox::activated, this, [this] { emit periodPicked(PeriodPick::Month); });

    connect(m_tree, &DeptTreeView::nodeChosen, this, &CriteriaPanel::chooseNode);
    // Tab follows the panel from top to bottom, the tree's filter before the tree.
    const QList<QWidget*> order = {m_typeBox, m_dropButton, m_years, m_months, m_treeFilter, m_tree};
    // Links neighbouring pairs, the first being the type box to the drop button.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    // Built last, as a child of the window rather than of this panel, so it can float beyond the
    // band.
    buildDropDown(window);
}

void CriteriaPanel::buildDropDown(QWidget* window)
{
    m_dropDown = new QFrame(window);
    m_dropDown->setObjectName(QStringLiteral("Picture11"));
    m_dropDown->setFrameShape(QFrame::Box);
    m_dropDown->setAutoFillBackground(true);
    m_typeList = new QListWidget(m_dropDown);
    m_typeList->setObjectName(QStringLiteral("List2"));
    auto* close = new QPushButton(QStringLiteral("关闭"), m_dropDown);
    close->setObjectName(QStringLiteral("Command8"));
    connect(close, &QPushButton::clicked, this, &CriteriaPanel::applyDropDown);
    auto* layout = new QVBoxLayout(m_dropDown);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_typeList);
    layout->addWidget(close, 0, Qt::AlignRight);
    m_dropDown->hide();
}

void CriteriaPanel::setPeriodLists(const QStringList& years, const QStringList& months)
{
    m_years->clear();
    m_years->addItems(years);
    m_months->clear();
    m_months->addItems(months);
}

void CriteriaPanel::setPeriod(const ReportPeriod& period)
{
    // A year beyond the list (after 2079) shows no year rather than a wrong one.
    m_years->setCurrentIndex(m_years->findText(period.year));
    // findText gives -1 for an unlisted text, and index -1 leaves the list showing nothing.
    m_months->setCurrentIndex(m_months->findText(period.month));
}

ReportPeriod CriteriaPanel::period() const
{
    // A list with no current item contributes an empty text.
    return {m_years->currentText(), m_months->currentText()};
}

void CriteriaPanel::setReceiptTypes(const QStringList& names)
{
    // The full list, in row order, lets applyDropDown match ticks to names by position.
    m_allTypes = names;
    m_typeList->clear();
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(name, m_typeList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    // All rows start ticked, so the chosen names equal the whole list.
    m_typeNames = names;
    showTypeText();
}

void CriteriaPanel::showTypeText()
{
    // The scope operator calls the free typeDisplayText, not this class's member of the same name.
    m_typeBox->setText(::typeDisplayText(m_typeNames));
    m_typeBox->setCursorPosition(0);   // the first types show, not the last
}

QString CriteriaPanel::typeDisplayText() const
{
    return m_typeBox->text();
}

void CriteriaPanel::showDropDown()
{
    const QPoint topLeft = ResultLayout::dropDownTopLeft(m_band, kTypeBox);
    // The twips rectangle becomes pixels with the scale from the last arrange.
    m_dropDown->setGeometry(m_scale.toPixels(QRect(topLeft, kDropDown)));
    m_dropDown->show();
    m_dropDown->raise();
}

void CriteriaPanel::applyDropDown()
{
    m_dropDown->hide();
    QList<bool> ticked;
    // One tick per row, in the same order as m_allTypes, which tickedNames pairs by position.
    for (int row = 0; row < m_typeList->count(); ++row)
        ticked << (m_typeList->item(row)->checkState() == Qt::Checked);
    m_typeNames = tickedNames(m_allTypes, ticked);
    showTypeText();
    emit typesApplied();
}

void CriteriaPanel::setDepartments(const DeptTree& tree)
{
    m_deptTree = tree;
    // A new tree drops any earlier choice until a node is chosen again.
    m_deptChosen = false;
    m_dept = {};
    m_tree->setNodes(tree, resultIcon(QStringLiteral("result_root")), resultIcon(QStringLiteral("result_child")));
    // The current filter text is reapplied to the freshly built items.
    filterTree(m_treeFilter->text());
}

void CriteriaPanel::filterTree(const QString& text)
{
    // Items match by the key in their Qt::UserRole data against the keys matchingDeptKeys returns.
    const QSet<QString> shown = matchingDeptKeys(m_deptTree, text);
    const bool filtering = !text.trimmed().isEmpty();
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        const bool visible = shown.contains((*it)->data(0, Qt::UserRole).toString());
        (*it)->setHidden(!visible);
        // Only openable depths are expanded, per the view's isOpenable.
        if (filtering && visible && m_tree->isOpenable(*it))
            (*it)->setExpanded(true);   // the matches show under their opened parents
    }
}

bool CriteriaPanel::chooseDepartmentCode(const QString& code)
{
    // True only when the node was found and its chosen code equals the code asked for.
    return selectDepartment(code) && m_dept.code == code;
}

bool CriteriaPanel::selectDepartment(const QString& code)
{
    // Node keys are "$" followed by the code, so code 0101 is looked for as "$0101".
    const QString key = QStringLiteral("$") + code;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toString() == key) {
            m_tree->showNode(*it);
            chooseNode(*it);   // as a click on it would
            return true;
        }
    }
    return false;
}

std::optional<DeptChoice> CriteriaPanel::cursorOtherThanChosen() const
{
    const QTreeWidgetItem* cursor = m_tree->currentItem();
    if (!cursor || !m_deptChosen)
        return std::nullopt;
    // Derived from the node's text just as chooseNode does, so the two codes compare like for
    // like.
    const DeptChoice under = chooseDepartment(cursor->text(0));
    if (under.code == m_dept.code)
        return std::nullopt;
    return under;
}

bool CriteriaPanel::deptChosen() const
{
    return m_deptChosen;
}

void CriteriaPanel::chooseNode(QTreeWidgetItem* node)
{
    // The drop-down hides before the null check and without applying its ticks, so even a null
    // node closes it.
    if (m_texts.choiceHidesDropDown)
        m_dropDown->hide();
    if (!node)
        return;
    m_dept = chooseDepartment(node->text(0));
    m_deptChosen = true;
    // Every node's mark is cleared first so only the chosen node stays coloured and bold.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        (*it)->setBackground(0, QBrush());
        if ((*it)->font(0).bold()) {
            QFont plain = (*it)->font(0);
            plain.setBold(false);
            (*it)->setFont(0, plain);
        }
    }
    node->setBackground(0, kChosenNodeColour);
    QFont chosen = node->font(0);
    chosen.setBold(true);   // seen without colour too, and apart from the keyboard's current item
    node->setFont(0, chosen);
    emit departmentChosen();
}

void CriteriaPanel::arrange(const ResultGeometry& geometry, const TwipsScale& scale)
{
    m_band = geometry.leftBand;
    m_scale = scale;
    // The band and scale are kept above because showDropDown needs them later.
    scale.place(*this, geometry.leftBand);
    scale.place(m_places);
    scale.place(*m_tree, geometry.tree);
}
