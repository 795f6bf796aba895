#pragma once

#include <QDialog>
#include <QPixmap>

class QLabel;
class QPushButton;

// The about box: the program's picture and "Chiudi".
class TfrmSplash : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmSplash(QWidget* owner);

    QLabel* imgLogo;
    QPushButton* btnChiudi;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The program's mark, name and purpose on a light card; the about box and the information box
// show it.
QPixmap aboutPicture(const QSize& size);
