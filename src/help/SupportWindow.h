#pragma once

#include <QDialog>

class QPlainTextEdit;
class SettingsStore;

// The help menu's three service items: "QQ反馈问题或建议", "求助技术员" and
// "软件更新". Each shows the shop's own support contact (the setting
// "技术支持联系方式", empty until entered here) and lets the operator edit it;
// "软件更新" also tells the version and how this program is updated. Nothing
// here reaches out to a server.
class SupportWindow : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Feedback, Technician, Update };

    SupportWindow(Kind kind, SettingsStore& settings, QWidget* parent = nullptr);

    // Stores the contact as shown in the box.
    void SaveContact();

private:
    SettingsStore& m_settings;
    QPlainTextEdit* m_contact;
};

// Shows the window of `kind` modally over `parent`.
void ShowSupportWindow(SupportWindow::Kind kind, SettingsStore& settings, QWidget* parent);
