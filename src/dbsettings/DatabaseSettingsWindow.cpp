/*
 * Runs the modal 数据库设置 window over the settings read from the ini file. The operator picks the
 * local file or a PostgreSQL server, can test a connection, and can save. checkedSettings gathers
 * the fields, runs SettingsFromFields on a copy of the loaded settings and puts the focus on the
 * first bad field. testConnection and save both start from its result. save stores a typed
 * password in the pg password file before writing the ini entries, and accepts only after both
 * succeed; EditDatabaseSettings reports that acceptance.
 */
#include "dbsettings/DatabaseSettingsWindow.h"

#include "common/Dialogs.h"
#include "storage/postgres/ConnectionCheck.h"
#include "storage/postgres/PgPassFile.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// libpq's sslmode values the window offers, with their captions.
const std::pair<const char*, const char*> kSslModes[] = {
    {"disable", "不加密"},
    {"prefer", "优先加密"},
    {"require", "要求加密"},
    {"verify-full", "加密并验证服务器证书"},
};

QLineEdit* namedEdit(const char* name, const QString& text, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromUtf8(name));
    return edit;
}

} // namespace

DatabaseSettingsWindow::DatabaseSettingsWindow(const QString& iniPath, QWidget* parent,
                                               SettingsTakeEffect takeEffect)
    : QDialog(parent), m_iniPath(iniPath), m_settings(ReadDatabaseSettings(iniPath)), m_takeEffect(takeEffect)
{
    setObjectName(QStringLiteral("数据库设置"));
    setWindowTitle(QStringLiteral("数据库设置"));
    setModal(true);

    m_file = new QRadioButton(QStringLiteral("本机数据库文件（单台收银）"), this);
    m_file->setObjectName(QStringLiteral("单选框_数据库文件"));
    m_server = new QRadioButton(QStringLiteral("数据库服务器（多台收银共用一个 PostgreSQL 数据库）"), this);
    m_server->setObjectName(QStringLiteral("单选框_数据库服务器"));
    (m_settings.server ? m_server : m_file)->setChecked(true);

    m_serverGroup = new QGroupBox(QStringLiteral("数据库服务器"), this);
    const ServerAddress& address = m_settings.address;
    m_host = namedEdit("编辑框_主机", address.host, m_serverGroup);
    m_port = namedEdit("编辑框_端口", QString::number(address.port), m_serverGroup);
    m_database = namedEdit("编辑框_数据库名", address.database, m_serverGroup);
    m_user = namedEdit("编辑框_用户名", address.user, m_serverGroup);
    // The password box starts empty whatever is stored; a password only ever goes out, to the
    // password file.
    m_password = namedEdit("编辑框_密码", QString(), m_serverGroup);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText(QStringLiteral("不修改密码时留空"));
    m_sslMode = new QComboBox(m_serverGroup);
    m_sslMode->setObjectName(QStringLiteral("组合框_加密连接"));
    // Each item carries the libpq value as its data and shows the caption; checkedSettings reads
    // the data.
    for (const auto& [mode, caption] : kSslModes)
        m_sslMode->addItem(QString::fromUtf8(caption), QString::fromLatin1(mode));
    // A mode written by hand that the list lacks (allow, verify-ca) stays chosen.
    if (m_sslMode->findData(address.sslMode) < 0)
        m_sslMode->addItem(address.sslMode, address.sslMode);
    // After the append above, findData always finds the stored mode, so it stays selected.
    m_sslMode->setCurrentIndex(m_sslMode->findData(address.sslMode));
    // The time-limit boxes belong to the server group, so they are disabled along with it under
    // the file choice.
    m_connectSeconds = namedEdit("编辑框_连接超时", QString::number(m_settings.connectSeconds), m_serverGroup);
    m_statementSeconds = namedEdit("编辑框_语句超时", QString::number(m_settings.statementSeconds), m_serverGroup);
    auto* test = new QPushButton(QStringLiteral("测试连接"), m_serverGroup);
    test->setObjectName(QStringLiteral("按钮_测试连接"));
    // Without autoDefault, Enter reaches the save button, which is the default, instead of
    // starting a test.
    test->setAutoDefault(false);
    connect(test, &QPushButton::clicked, this, &DatabaseSettingsWindow::testConnection);

    auto* serverForm = new QFormLayout(m_serverGroup);
    // The note appears only when the ini file named the server in a form the fields cannot show.
    if (!m_settings.otherText.isEmpty()) {
        auto* other = new QLabel(QStringLiteral("配置文件以“%1”指定服务器；不填写主机、数据库名和用户名时保持不变。")
                                     .arg(m_settings.otherText),
                                 m_serverGroup);
        other->setObjectName(QStringLiteral("标签_其他服务器设置"));
        other->setWordWrap(true);
        serverForm->addRow(other);
    }
    serverForm->addRow(QStringLiteral("主机："), m_host);
    serverForm->addRow(QStringLiteral("端口："), m_port);
    serverForm->addRow(QStringLiteral("数据库名："), m_database);
    serverForm->addRow(QStringLiteral("用户名："), m_user);
    serverForm->addRow(QStringLiteral("密码："), m_password);
    auto* passwordNote = new QLabel(QStringLiteral("密码只保存在本机用户的密码文件 %1 中，不写入配置文件。")
                                        .arg(PgPassFilePath()),
                                    m_serverGroup);
    passwordNote->setWordWrap(true);
    serverForm->addRow(QString(), passwordNote);
    serverForm->addRow(QStringLiteral("加密连接："), m_sslMode);
    serverForm->addRow(QStringLiteral("连接超时（秒）："), m_connectSeconds);
    serverForm->addRow(QStringLiteral("语句超时（秒）："), m_statementSeconds);
    serverForm->addRow(QString(), test);

    auto* saveButton = new QPushButton(QStringLiteral("保存"), this);
    saveButton->setObjectName(QStringLiteral("按钮_保存"));
    saveButton->setDefault(true);
    connect(saveButton, &QPushButton::clicked, this, &DatabaseSettingsWindow::save);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("按钮_取消"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_file);
    layout->addWidget(m_server);
    layout->addWidget(m_serverGroup);
    // The closing line matches what save will say about when the settings take effect.
    layout->addWidget(new QLabel(m_takeEffect == SettingsTakeEffect::AtOnce
                                     ? QStringLiteral("保存后程序立即按新的设置连接数据库。")
                                     : QStringLiteral("更改在重新启动程序后生效。"),
                                 this));
    layout->addLayout(buttons);

    connect(m_server, &QRadioButton::toggled, this, &DatabaseSettingsWindow::showChoice);
    // Called once here because setChecked ran before the connection, so toggled did not set the
    // group's state.
    showChoice();
    (m_settings.server ? m_server : m_file)->setFocus();
}

void DatabaseSettingsWindow::showChoice() { m_serverGroup->setEnabled(m_server->isChecked()); }

std::optional<DatabaseSettings> DatabaseSettingsWindow::checkedSettings()
{
    DatabaseFields fields;
    fields.server = m_server->isChecked();
    fields.host = m_host->text();
    fields.port = m_port->text();
    fields.database = m_database->text();
    fields.user = m_user->text();
    fields.sslMode = m_sslMode->currentData().toString();
    fields.connectSeconds = m_connectSeconds->text();
    fields.statementSeconds = m_statementSeconds->text();
    // Working on a copy leaves m_settings as loaded when a check fails.
    DatabaseSettings settings = m_settings;
    const std::optional<DatabaseFieldProblem> problem = SettingsFromFields(fields, &settings);
    if (!problem)
        return settings;
    QLineEdit* edit = nullptr;
    // Every DatabaseField sets edit, so the focus always lands on the box named in the message.
    switch (problem->field) {
    case DatabaseField::Host: edit = m_host; break;
    case DatabaseField::Port: edit = m_port; break;
    case DatabaseField::Database: edit = m_database; break;
    case DatabaseField::User: edit = m_user; break;
    case DatabaseField::ConnectSeconds: edit = m_connectSeconds; break;
    case DatabaseField::StatementSeconds: edit = m_statementSeconds; break;
    }
    edit->setFocus();
    edit->selectAll();
    showMessage(this, problem->message, DialogIcon::Information);
    return std::nullopt;
}

void DatabaseSettingsWindow::testConnection()
{
    const std::optional<DatabaseSettings> settings = checkedSettings();
    if (!settings)
        return;
    // A test needs a concrete address; kept otherText means the fields did not give one.
    if (!settings->otherText.isEmpty()) {
        showMessage(this, QStringLiteral("请先填写主机、数据库名和用户名，再测试连接。"), DialogIcon::Information);
        return;
    }
    // The check runs on the UI thread, so the wait cursor is all the operator sees until it
    // returns.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ConnectionCheck check = CheckServerConnection(settings->address, m_password->text(), settings->connectSeconds);
    QApplication::restoreOverrideCursor();
    showMessage(this,
                ConnectionProblemText(check.problem, settings->address, settings->connectSeconds, check.message),
                check.problem == ConnectionProblem::None ? DialogIcon::Information : DialogIcon::Warning);
}

void DatabaseSettingsWindow::save()
{
    const std::optional<DatabaseSettings> settings = checkedSettings();
    if (!settings)
        return;
    QString passwordNote;
    // A blank password box leaves the password file alone, as the placeholder says.
    if (settings->server && !m_password->text().isEmpty()) {
        if (!settings->otherText.isEmpty()) {
            showMessage(this, QStringLiteral("请先填写主机、数据库名和用户名，再保存密码。"), DialogIcon::Information);
            return;
        }
        QString error;
        const QString passFile = PgPassFilePath();
        // On failure the ini file is not written either, so the saved settings and the password
        // file stay consistent.
        if (!StorePgPassword(passFile, settings->address, m_password->text(), &error)) {
            showMessage(this, error, DialogIcon::Warning);
            return;
        }
        // Clearing the box means a second save, after a failed ini write, does not store the
        // password again.
        m_password->clear();
        passwordNote = QStringLiteral("\n密码已保存在密码文件 %1 中。").arg(passFile);
    }
    // If this write fails after a password was stored, the password stays in its file while the
    // ini file is unchanged.
    if (!WriteDatabaseSettings(m_iniPath, *settings)) {
        showMessage(this, QStringLiteral("无法写入配置文件 %1，数据库设置没有保存。").arg(m_iniPath),
                    DialogIcon::Warning);
        return;
    }
    const QString saved = m_takeEffect == SettingsTakeEffect::AtOnce
        ? QStringLiteral("数据库设置已保存。")
        : QStringLiteral("数据库设置已保存，重新启动程序后生效。");
    showMessage(this, saved + passwordNote, DialogIcon::Information);
    // The window closes only after a save in which every step succeeded.
    accept();
}

bool EditDatabaseSettings(const QString& iniPath, QWidget* parent, SettingsTakeEffect takeEffect)
{
    DatabaseSettingsWindow window(iniPath, parent, takeEffect);
    // True only after a successful save; cancel or closing the window gives false.
    return window.exec() == QDialog::Accepted;
}
