#pragma once

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class ClickablePicture;
class QLabel;

// The start screen: six tiles, one per archive, and four corner pictures (information request,
// overview help, about box, exit). Closing it ends the program.
class TfrmAvvio : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmAvvio(QWidget* parent = nullptr);

    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void imgInfoClick();
    void imgGuidaClick();
    void imgCopyrightClick();
    void imgEsciClick();
    void drawOnFirstShow(QLabel* label, std::function<QPixmap()> draw);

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
    // The pictures not drawn yet, each with its drawing.
    std::vector<std::pair<QLabel*, std::function<QPixmap()>>> m_undrawn;
};

extern TfrmAvvio* frmAvvio;
