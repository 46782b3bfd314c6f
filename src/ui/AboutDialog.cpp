/*
 * Builds the about dialog: the logo beside the title, version and description, a rule, and the OK
 * and system-information buttons. The dialog centres itself in the main window when the program
 * shows it. The system-information button first tries the operating system's information program.
 * If there is none or it fails to start, the button shows the version lines from systemInformation
 * in a small modal form. An exception while gathering those lines becomes an informational prompt
 * instead.
 */
#include "ui/AboutDialog.h"

#include "startup/SystemInformation.h"
#include "ui/AppSession.h"
#include "ui/CenterInMainWindow.h"
#include "ui/Prompts.h"
#include "ui/UiImages.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

QLabel* textLabel(const QString& text, QWidget* parent, const QString& objectName = QString())
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    // Lets the user select and copy the shown text with the mouse.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The versions, where the operating system offers no system-information program.
void showVersions(const InformationLines& lines, QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("frmSysInfo"));
    dialog.setWindowTitle(QStringLiteral("系统信息"));
    auto* form = new QFormLayout;
    for (const auto& [label, value] : lines)
        form->addRow(label + QStringLiteral("："), textLabel(value, &dialog));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    auto* column = new QVBoxLayout(&dialog);
    column->addLayout(form);
    column->addWidget(buttons);
    // exec blocks until OK accepts the dialog; the dialog lives on the stack and is destroyed on
    // return.
    dialog.exec();
}

} // namespace

AboutDialog::AboutDialog(AppSession& app, QWidget* mainWindow)
    : QDialog(mainWindow), m_app(app), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("关于Quorant系统2011版"));

    auto* logo = new QLabel(this);
    // The dialog's device pixel ratio is passed along, so the logo can match the screen's density.
    logo->setPixmap(uiPicture(QStringLiteral("logo"), devicePixelRatioF()));
    logo->setAlignment(Qt::AlignTop);

    auto* title = textLabel(QStringLiteral("Quorant系统 2011版"), this);
    QFont titleFont = title->font();
    // Scales the title to one and a half times the default size; for example 9 pt becomes 13.5 pt.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto* version = textLabel(QStringLiteral("系统信息设置系统") + programVersion(), this, QStringLiteral("Label7"));
    auto* description = textLabel(
        QStringLiteral("物业管理单位财务人员的月度报税工具：按部门和月份统计未开票、已开票、补开票的票据，"
                       "报税确认，导出Excel。"),
        this);
    description->setWordWrap(true);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* sysInfo = new QPushButton(QStringLiteral("系统信息(&S)..."), this);
    sysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(sysInfo, &QPushButton::clicked, this, &AboutDialog::showSystemInformation);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(18, 18, 18, 14);
    grid->setHorizontalSpacing(16);
    // The logo spans the three text rows in column 0. Column 1 receives the spare width through
    // the column stretch set below.
    grid->addWidget(logo, 0, 0, 3, 1);
    grid->addWidget(title, 0, 1);
    grid->addWidget(version, 1, 1);
    grid->addWidget(description, 2, 1);
    grid->addWidget(line, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(sysInfo);
    grid->addLayout(buttons, 4, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // A fixed width makes the word-wrapped description break within 440 pixels.
    setFixedWidth(440);
}

void AboutDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only shows the program requests are centred. A spontaneous show from the window system keeps
    // the dialog's current place.
    if (!event->spontaneous())
        centerInMainWindow(this, m_mainWindow);
}

void AboutDialog::showSystemInformation()
{
    const QString program = systemInformationProgram();
    // When the external program starts, the fallback dialog is not shown.
    if (!program.isEmpty() && QProcess::startDetached(program, {}))
        return;
    try {
        // Any std::exception from collecting the lines is turned into a prompt instead of leaving
        // the slot.
        showVersions(systemInformation(m_app.db.get()), this);
    } catch (const std::exception&) {
        m_app.prompts.inform(this, systemMessage(QStringLiteral("此时系统信息不可用")));
    }
}
