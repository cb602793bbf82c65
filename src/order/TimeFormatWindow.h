#pragma once

#include <QDialog>

class OrderSession;
class QCheckBox;

// Three check boxes, one per order-time format, and "确定".
class TimeFormatWindow : public QDialog {
    Q_OBJECT
public:
    TimeFormatWindow(OrderSession& session, QWidget* parent);

private:
    void choose(int format);

    OrderSession& m_session;
    QCheckBox* m_boxes[3];
};
