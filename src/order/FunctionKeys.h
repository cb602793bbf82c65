#pragma once

#include <QObject>
#include <QTimer>

class OrderLines;
class OrderSession;
struct OrderFormControls;
class QKeyEvent;
class QWidget;

// F1 to F12 for the order form, caught application-wide so they work
// whatever field has the focus, but only while the order form is the active
// window (the print preview hands its own keys to Dispatch). A key acts
// once, when it is released: a release followed at once by a press of the
// same key is auto-repeat of a held key, whether flagged so or not.
class FunctionKeys : public QObject {
    Q_OBJECT
public:
    FunctionKeys(QWidget& form, OrderFormControls& ui, OrderSession& session, OrderLines& lines);
    ~FunctionKeys() override;

    // How long a release waits for the press that would make it auto-repeat.
    static constexpr int kRepeatGapMs = 40;

    // Runs the action of one function key.
    void Dispatch(int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DispatchPendingRelease();
    // A key typed while a function key's release is pending.
    bool TypedAfterPendingRelease(QWidget* receiver, const QKeyEvent& event);
    bool InsidePrompt(const QWidget* widget);

    QWidget& m_form;
    OrderFormControls& m_ui;
    OrderSession& m_session;
    OrderLines& m_lines;
    QTimer m_pendingRelease;
    int m_pendingKey = 0;
};
