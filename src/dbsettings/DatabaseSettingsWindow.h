#pragma once

#include "dbsettings/DatabaseSettings.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

// The window 数据库设置: the shop's own database file (the default) or a
// PostgreSQL server shared by several tills, with its time limits, a test
// of the connection and the password, which goes only to the user's libpq
// password file. What is saved takes effect at the next start, or at once
// when start-up opened the window after it could not reach the server.
enum class SettingsTakeEffect { AtNextStart, AtOnce };

class DatabaseSettingsWindow : public QDialog {
    Q_OBJECT
public:
    DatabaseSettingsWindow(const QString& iniPath, QWidget* parent,
                           SettingsTakeEffect takeEffect = SettingsTakeEffect::AtNextStart);

    // Only saving closes the window as accepted.
    bool saved() const { return result() == Accepted; }

private:
    void showChoice();
    // The settings the fields give; nothing (the field in error shown and
    // focused) when one is wrong.
    std::optional<DatabaseSettings> checkedSettings();
    void testConnection();
    void save();

    QString m_iniPath;
    DatabaseSettings m_settings;
    QRadioButton* m_file;
    QRadioButton* m_server;
    QGroupBox* m_serverGroup;
    QLineEdit* m_host;
    QLineEdit* m_port;
    QLineEdit* m_database;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QComboBox* m_sslMode;
    QLineEdit* m_connectSeconds;
    QLineEdit* m_statementSeconds;
    SettingsTakeEffect m_takeEffect;
};

// Opens the window modally on the configuration file at `iniPath`; true
// when the operator saved new settings.
bool EditDatabaseSettings(const QString& iniPath, QWidget* parent,
                          SettingsTakeEffect takeEffect = SettingsTakeEffect::AtNextStart);
