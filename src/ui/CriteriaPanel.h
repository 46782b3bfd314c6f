#pragma once
// Picture1, the left band of the result windows: the receipt-type box with its tick-list
// drop-down (Picture11), the period lists and the department tree. It holds the criteria the
// user picks; the window loads it and reads it when a run starts.
#include "filing/Criteria.h"
#include "filing/CriteriaDeptTree.h"
#include "ui/DeptTreeView.h"
#include "ui/ResultLayout.h"

#include <QFrame>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

inline const QColor kChosenNodeColour(0, 192, 192);

struct CriteriaTexts {
    QString periodLabel;   // Label1 index 0
    QString typeLabel;     // Label3
    bool choiceHidesDropDown = true;
};

class CriteriaPanel : public QFrame {
    Q_OBJECT
public:
    // The drop-down floats over the whole window, so it is a child of `window`.
    CriteriaPanel(const CriteriaTexts& texts, QWidget* window);

    // --- loading ---
    void setPeriodLists(const QStringList& years, const QStringList& months);
    void setPeriod(const ReportPeriod& period);
    // Every type ticked; TicketTypeFilter and the display box hold them all.
    void setReceiptTypes(const QStringList& names);
    void setDepartments(const DeptTree& tree);
    // Selects the department's node as a click would; false when the tree has no such node.
    bool selectDepartment(const QString& code);

    // --- what the user picked ---
    ReportPeriod period() const;
    bool deptChosen() const;
    const DeptChoice& dept() const { return m_dept; }
    const QStringList& typeNames() const { return m_typeNames; }
    QString typeDisplayText() const;

    QFrame* dropDown() const { return m_dropDown; }
    QTreeWidget* tree() const { return m_tree; }
    // The department under the tree's cursor when it is not the chosen one; else nothing.
    std::optional<DeptChoice> cursorOtherThanChosen() const;
    // Above the tree: code or name; the tree then shows the matches and their parents.
    QLineEdit* treeFilter() const { return m_treeFilter; }
    // Chooses the department as a click on its node would; false when the tree lacks it.
    bool chooseDepartmentCode(const QString& code);
    void showDropDown();
    // 关闭: the ticked entries become TicketTypeFilter and the display text.
    void applyDropDown();

    void arrange(const ResultGeometry& geometry, const TwipsScale& scale);

signals:
    void periodPicked(PeriodPick pick);
    void departmentChosen();
    // 关闭 of the drop-down applied the ticks.
    void typesApplied();

private:
    void buildDropDown(QWidget* window);
    void chooseNode(QTreeWidgetItem* node);
    void showTypeText();
    void filterTree(const QString& text);

    CriteriaTexts m_texts;
    QLineEdit* m_typeBox;
    QToolButton* m_dropButton;
    QComboBox* m_years;
    QComboBox* m_months;
    DeptTreeView* m_tree;
    QLineEdit* m_treeFilter;
    DeptTree m_deptTree;
    QFrame* m_dropDown = nullptr;
    QListWidget* m_typeList = nullptr;
    QStringList m_allTypes;
    QStringList m_typeNames;
    DeptChoice m_dept;
    bool m_deptChosen = false;
    DesignPlaces m_places;   // fixed controls, twips
    QRect m_band;   // twips, as last arranged
    TwipsScale m_scale;
};
