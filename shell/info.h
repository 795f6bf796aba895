#pragma once

#include <QDialog>

class ClickablePicture;
class LinkText;
class QLabel;
class QPushButton;

// The information box: the maker's e-mail address as a link; the link and the envelope beside it
// open a new message to the maker, with subject and body, in the user's mail program.
class TfrmInfo : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmInfo(QWidget* owner);

    QLabel* imgLogo;
    LinkText* lnkWeb;
    ClickablePicture* imgEmail;
    QPushButton* btnChiudi;

private:
    void lnkWebClick();
};
