#pragma once

#include <QWidget>

class ClickablePicture;

// The start screen: six tiles, one per archive, and four corner pictures (information request,
// overview help, about box, exit). Closing it ends the program.
class TfrmAvvio : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmAvvio(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void imgInfoClick();
    void imgGuidaClick();
    void imgCopyrightClick();
    void imgEsciClick();

    // The six tiles: a large picture and its caption picture each.
    ClickablePicture* imgClienti;
    ClickablePicture* btnClienti;
    ClickablePicture* imgAgenti;
    ClickablePicture* btnAgenti;
    ClickablePicture* imgMagazzino;
    ClickablePicture* btnMagazzino;
    ClickablePicture* imgScadenzario;
    ClickablePicture* btnScadenzario;
    ClickablePicture* imgRegistro;
    ClickablePicture* btnRegistro;
    ClickablePicture* imgStatistiche;
    ClickablePicture* btnStatistiche;
    ClickablePicture* imgInfo;
    ClickablePicture* imgGuida;
    ClickablePicture* imgCopyright;
    ClickablePicture* imgEsci;
};

extern TfrmAvvio* frmAvvio;
