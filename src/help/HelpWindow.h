#pragma once

#include <QDialog>

class QTextBrowser;

// A help document shown inside the program, for a desktop that has no
// application for the written .docx. It reads the guide's own text and
// pictures (the text the .docx is made from), so the two never differ. A
// guide is named by its title (`HelpDocumentTitle`).
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(const QString& title, QWidget* parent = nullptr);

    QTextBrowser* browser() const { return m_browser; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitPictures();

    QTextBrowser* m_browser;
};

// Shows the guide modally over `parent`.
void ShowHelpWindow(const QString& title, QWidget* parent);
