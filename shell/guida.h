#pragma once

#include <QDialog>

class ClickablePicture;
class LinkText;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The modal help viewer: a title, a read-only text and a link to the PDF user manual beside
// the executable. Each screen's help fills a fresh viewer (showHelp in common/ui/helptexts.h).
class TfrmGuida : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmGuida(QWidget* owner);

    void setHelp(const QString& title, const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void lnkWebClick();

    QLabel* imgLogo;
    QLabel* lblTitolo;
    QPlainTextEdit* txtGuida;
    ClickablePicture* imgPDF;
    LinkText* lnkWeb;
    QPushButton* btnChiudi;
};

// Makes TfrmGuida the viewer that showHelp fills. The program block does it before it creates the
// forms, and the test platform for the tests of single forms.
void installHelpViewer();
