/*
 * Runs the login window over a fixed-size background picture, with user and password fields, 登录
 * and 退出, and a positions list shown only when a login asks for a choice. logIn checks the fields
 * and clears the session and the list. It then calls attemptLogin, tells its messages and, by the
 * result, stops, ends the program, finishes, or fills the list. Choosing a list line by
 * double-click or Enter applies that position and finishes. finish emits loggedIn only outside
 * switch mode, then accepts.
 */
#include "ui/LoginDialog.h"

#include "startup/Startup.h"
#include "ui/AppSession.h"
#include "ui/Prompts.h"
#include "ui/UiImages.h"
#include "ui/WaitCursor.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

namespace {
// The background picture's header band, above the fields.
constexpr int kHeaderHeight = 96;

// True only for a key press of Return or of the keypad Enter; releases and every other event give
// false.
bool isEnterKey(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QLabel* fieldLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}
} // namespace

LoginDialog::LoginDialog(AppSession& app, QWidget* parent)
    : QDialog(parent), m_app(app), m_background(uiPicture(QStringLiteral("login"), devicePixelRatioF()))
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Quorant系统"));
    setWindowIcon(uiIcon(QStringLiteral("logo")));
    // The dialog takes the picture's size in device-independent pixels, so the picture fills it
    // exactly.
    setFixedSize(m_background.deviceIndependentSize().toSize());
    buildControls();
    // The positions list starts hidden and appears only when a login asks for a choice.
    hidePositions();
}

void LoginDialog::buildControls()
{
    m_user = new QLineEdit(this);
    m_user->setObjectName(QStringLiteral("TxtUser"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("txtPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));   // "*"
    for (QLineEdit* edit : {m_user, m_password}) {
        edit->setMinimumWidth(170);
        // The filter turns Enter into a move to the next control and selects a field's text when
        // it gets the focus.
        edit->installEventFilter(this);
    }

    m_ok = new QPushButton(uiIcon(QStringLiteral("ok")), QStringLiteral("登录"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_cancel = new QPushButton(uiIcon(QStringLiteral("cancel")), QStringLiteral("退出"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(m_ok, &QPushButton::clicked, this, &LoginDialog::logIn);
    connect(m_cancel, &QPushButton::clicked, this, &LoginDialog::endProgram);

    m_version = new QLabel(programVersionLabel(), this);
    m_version->setObjectName(QStringLiteral("Label1"));
    m_version->setStyleSheet(QStringLiteral("color: #5a6b7d;"));

    m_listHeading = new QLabel(QStringLiteral("请您选择要登录的岗位"), this);
    m_listHeading->setObjectName(QStringLiteral("Label2"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setFixedWidth(200);
    // The list is filtered so that Enter on its current line applies that position.
    m_list->installEventFilter(this);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &LoginDialog::applySelectedPosition);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch();

    auto* grid = new QGridLayout(this);
    // The top margin keeps the fields below the picture's header band.
    grid->setContentsMargins(40, kHeaderHeight + 22, 22, 12);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(12);
    grid->addWidget(fieldLabel(QStringLiteral("用户名："), m_user, this), 0, 0);
    grid->addWidget(m_user, 0, 1);
    grid->addWidget(fieldLabel(QStringLiteral("密　码："), m_password, this), 1, 0);
    grid->addWidget(m_password, 1, 1);
    grid->addLayout(buttons, 2, 1);
    grid->setColumnMinimumWidth(2, 12);
    grid->addWidget(m_listHeading, 0, 3);
    // The list spans rows 1 to 3; row 3 stretches, so the list takes the spare height.
    grid->addWidget(m_list, 1, 3, 3, 1);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(2, 1);
    grid->addWidget(m_version, 4, 3, Qt::AlignRight | Qt::AlignBottom);

    // The tab order runs user, password, 登录, 退出, then the list.
    setTabOrder(m_user, m_password);
    setTabOrder(m_password, m_ok);
    setTabOrder(m_ok, m_cancel);
    setTabOrder(m_cancel, m_list);
    m_user->setFocus();
}

void LoginDialog::prepareSwitch()
{
    // Any list from the earlier user is hidden; switch mode then keeps finish from emitting
    // loggedIn.
    hidePositions();
    m_switchMode = true;
    m_password->clear();
}

bool LoginDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_user || watched == m_password) {
        if (isEnterKey(event)) {
            // The key is consumed, so the dialog itself never sees this Enter.
            focusNextChild();
            return true;
        }
        if (event->type() == QEvent::FocusIn) {
            // A changed user name must be confirmed anew.
            if (watched == m_user)
                hidePositions();
            // After the click that gave the focus has placed the cursor.
            QMetaObject::invokeMethod(static_cast<QLineEdit*>(watched), &QLineEdit::selectAll,
                                      Qt::QueuedConnection);
        }
    } else if (watched == m_list && isEnterKey(event) && m_list->currentItem()) {
        // Enter with a current line applies that position; without one, the key goes on as usual.
        applySelectedPosition();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void LoginDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture is drawn smoothly scaled to the whole dialog, and the controls sit on top of it.
    painter.drawPixmap(rect(), m_background);
}

void LoginDialog::logIn()
{
    const QString user = m_user->text();
    const QString password = m_password->text();
    // After a refusal from checkLoginFields nothing else happens: the session and the list stay as
    // they were.
    if (const auto refusal = checkLoginFields(user, password)) {
        m_app.prompts.inform(this, *refusal);
        return;
    }
    hidePositions();
    // A new attempt clears the session first, so a refused or failed login leaves no session from
    // before.
    m_app.session = SessionInfo();
    LoginOutcome outcome;
    {
        WaitCursor wait;
        // attemptLogin runs on this thread, so the dialog waits until it returns.
        outcome = attemptLogin(user, password, m_app.store, QCoreApplication::applicationName());
    }
    // A database brought by the outcome replaces the app's even when the login is then refused;
    // with none, the old database stays.
    if (outcome.db)
        m_app.db = std::move(outcome.db);
    // The messages are told before the result is acted on, so even a connection failure is told
    // before the program ends.
    for (const Message& message : outcome.messages)
        m_app.prompts.inform(this, message);

    switch (outcome.result) {
    case LoginOutcome::Result::Refused:
        return;
    case LoginOutcome::Result::ConnectionFailed:
        // A connection that can't be opened ends the program, just as 退出 does.
        endProgram();
        return;
    case LoginOutcome::Result::LoggedIn:
        m_app.session = outcome.session;
        finish();
        return;
    case LoginOutcome::Result::ChoosePosition:
        // Several positions: the session stays empty until one is chosen from the list.
        showPositions(outcome.positions);
        return;
    }
}

void LoginDialog::showPositions(const QList<PositionChoice>& positions)
{
    // logIn's hidePositions emptied the list first, so list row n is m_positions[n].
    m_positions = positions;
    for (const PositionChoice& choice : positions)
        m_list->addItem(choice.line);
    m_listHeading->show();
    m_list->show();
    // The first line is made current, so Enter applies it at once.
    m_list->setCurrentRow(0);
    m_list->setFocus();
}

void LoginDialog::hidePositions()
{
    m_listHeading->hide();
    m_list->hide();
    // Clearing the list and m_positions together keeps row numbers valid for
    // applySelectedPosition.
    m_list->clear();
    m_positions.clear();
}

void LoginDialog::applySelectedPosition()
{
    const int row = m_list->currentRow();
    // With no current line, or a row past m_positions, nothing happens.
    if (row < 0 || row >= m_positions.size())
        return;
    // The chosen position's session replaces the empty one set in logIn.
    m_app.session = applyPosition(m_positions.at(row));
    finish();
}

void LoginDialog::finish()
{
    // In switch mode, accept alone closes the dialog.
    if (!m_switchMode)
        emit loggedIn();
    accept();
}

void LoginDialog::endProgram()
{
    // The signal goes out before reject, so a connected endProgram runs while the dialog still
    // exists.
    emit endProgramRequested();
    reject();
}
