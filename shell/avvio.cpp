/*
 * Builds the maximized start screen shown after login: a heading, a white panel with six tiles in
 * a three-column grid, and four corner pictures. Each tile has a picture and a caption, and
 * clicking either one hands the screen over to a form reached through a global pointer, by way of
 * swapForms. The constructor draws no picture. drawOnFirstShow queues each drawing in m_undrawn,
 * and the first setVisible(true) runs the queue and empties it. Closing the window or clicking the
 * exit corner quits the application.
 */
#include "shell/avvio.h"

#include "common/ui/launcher.h"
#include "common/ui/picture.h"
#include "common/ui/platform.h"
#include "customers/clienti.h"
#include "sales/menuregistro.h"
#include "scheduler/scadenzario.h"
#include "shell/artwork.h"
#include "shell/info.h"
#include "shell/overviewhelp.h"
#include "shell/splash.h"
#include "shell/startup.h"
#include "staff/istruttori.h"
#include "summaries/menustats.h"
#include "warehouse/magazzino.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

// Global start screen; the login form swaps to it after a correct password. It is null until set.
TfrmAvvio* frmAvvio = nullptr;

namespace {

// One tile: a large picture and a caption picture under it, both opening the same form.
struct LauncherTile {
    // Pointers to members let the loop store each created widget into the matching TfrmAvvio field
    // without naming the field.
    ClickablePicture* TfrmAvvio::*picture;
    ClickablePicture* TfrmAvvio::*caption;
    const char* pictureName;
    const char* captionName;
    const char* captionText;
    Artwork::Tile art;
    // Called at click time, so it reads the form global's value at that moment. The captureless
    // lambdas in Tiles convert to this plain function pointer.
    QWidget* (*target)();
};

// Column count of the tile grid. Tile i goes to row i / 3 and column i % 3, so index 4 lands at
// row 1, column 1.
constexpr int TilesPerRow = 3;

// Top colour of the background gradient that paintEvent fades to white at the bottom.
const QColor GradientTop(0x48, 0x8A, 0xA9);

// Creates a centred, empty label with the given object name. Its pixmap is set later from the
// drawOnFirstShow queue.
QLabel* picture(QWidget* form, const char* name)
{
    auto* label = new QLabel(form);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

TfrmAvvio::TfrmAvvio(QWidget* parent) : QWidget(parent)
{
    applyProcessSettings();
    setObjectName(QStringLiteral("frmAvvio"));
    setWindowTitle(QStringLiteral(" Morvane"));
    setWindowState(Qt::WindowMaximized);
    setLauncher(this);

    // Makes one corner button with an empty pixmap and queues its 56-pixel icon to be drawn on
    // first show.
    const auto corner = [this](const char* name, Artwork::Icon icon) {
        auto* corner = new ClickablePicture(QLatin1String(name), QPixmap(), this);
        drawOnFirstShow(corner, [icon] { return Artwork::icon(icon, 56); });
        return corner;
    };
    imgInfo = corner("imgInfo", Artwork::Icon::Info);
    imgGuida = corner("imgGuida", Artwork::Icon::Guida);
    imgCopyright = corner("imgCopyright", Artwork::Icon::Copyright);
    imgEsci = corner("imgEsci", Artwork::Icon::Esci);

    // Same deferral as the corners, but for the heading's plain labels. The drawing is moved into
    // the queue.
    const auto headingPicture = [this](const char* name, std::function<QPixmap()> draw) {
        QLabel* label = picture(this, name);
        drawOnFirstShow(label, std::move(draw));
        return label;
    };
    auto* heading = new QVBoxLayout;
    heading->setSpacing(4);
    heading->addWidget(headingPicture("imgIcona", [] { return Artwork::mark(64); }), 0, Qt::AlignHCenter);
    heading->addWidget(headingPicture("imgTitolo",
                                      [] { return Artwork::textPicture(QStringLiteral("Morvane"), 42, Qt::white); }),
                       0, Qt::AlignHCenter);
    heading->addWidget(headingPicture("imgSottotitolo",
                                      [] {
                                          return Artwork::textPicture(
                                              QStringLiteral("Appuntamenti fra clienti e agenti di zona, registro "
                                                             "delle vendite effettuate e grafici statistici dei "
                                                             "profitti"),
                                              15, Qt::white);
                                      }),
                       0, Qt::AlignHCenter);

    // White rounded panel that holds the tile grid. The #panTiles selector matches only the object
    // with that name, so the style does not reach the tiles inside.
    auto* panTiles = new QFrame(this);
    panTiles->setObjectName(QStringLiteral("panTiles"));
    panTiles->setStyleSheet(QStringLiteral("#panTiles { background: white; border-radius: 12px; }"));
    auto* tiles = new QGridLayout(panTiles);
    tiles->setContentsMargins(24, 24, 24, 24);
    tiles->setHorizontalSpacing(24);
    tiles->setVerticalSpacing(20);
    // In reading order, three to a row.
    static const LauncherTile Tiles[] = {
        {&TfrmAvvio::imgClienti, &TfrmAvvio::btnClienti, "imgClienti", "btnClienti", "ANAGRAFICA CLIENTI",
         Artwork::Tile::Clienti, [] { return static_cast<QWidget*>(frmClienti); }},
        {&TfrmAvvio::imgAgenti, &TfrmAvvio::btnAgenti, "imgAgenti", "btnAgenti", "OPERATORI E AGENTI",
         Artwork::Tile::Agenti, [] { return static_cast<QWidget*>(frmIstruttori); }},
        {&TfrmAvvio::imgMagazzino, &TfrmAvvio::btnMagazzino, "imgMagazzino", "btnMagazzino", "PRODOTTI E SERVIZI",
         Artwork::Tile::Magazzino, [] { return static_cast<QWidget*>(frmMagazzino); }},
        {&TfrmAvvio::imgScadenzario, &TfrmAvvio::btnScadenzario, "imgScadenzario", "btnScadenzario",
         "SCADENZE E APPUNTAMENTI", Artwork::Tile::Scadenzario, [] { return static_cast<QWidget*>(frmScadenzario); }},
        {&TfrmAvvio::imgRegistro, &TfrmAvvio::btnRegistro, "imgRegistro", "btnRegistro", "REGISTRO VENDITE",
         Artwork::Tile::Registro, [] { return static_cast<QWidget*>(frmMenuRegistro); }},
        {&TfrmAvvio::imgStatistiche, &TfrmAvvio::btnStatistiche, "imgStatistiche", "btnStatistiche",
         "STATISTICHE PROFITTI", Artwork::Tile::Statistiche,
         [] { return static_cast<QWidget*>(frmMenuStats); }},
    };
    // For each entry: create two clickable pictures on the panel, queue their drawings, store them
    // into the form's members, stack them in a column and place the column in the grid.
    for (int i = 0; i < int(std::size(Tiles)); ++i) {
        const LauncherTile& tile = Tiles[i];
        auto* image = new ClickablePicture(QLatin1String(tile.pictureName), QPixmap(), panTiles);
        auto* caption = new ClickablePicture(QLatin1String(tile.captionName), QPixmap(), panTiles);
        // These lambdas capture tile by reference. Tiles is static, so each referenced entry stays
        // in place after the constructor returns and the queue runs later.
        drawOnFirstShow(image, [&tile] { return Artwork::tile(tile.art); });
        drawOnFirstShow(caption, [&tile] { return Artwork::caption(QString::fromUtf8(tile.captionText)); });
        // Fills the member named by the entry, for example imgClienti and btnClienti for the first
        // one, so the header's fields point at the created widgets.
        this->*tile.picture = image;
        this->*tile.caption = caption;
        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        column->addWidget(image, 0, Qt::AlignHCenter);
        column->addWidget(caption, 0, Qt::AlignHCenter);
        // Indices 0 to 5 give rows 0 and 1 and columns 0 to 2.
        tiles->addLayout(column, i / TilesPerRow, i % TilesPerRow);
        // One handler is shared by the picture and its caption. tile.target() is called on each
        // click, so the form pointer is read when the user clicks, not when the tile is built.
        const auto open = [this, &tile] { swapForms(this, tile.target()); };
        connect(image, &ClickablePicture::clicked, this, open);
        connect(caption, &ClickablePicture::clicked, this, open);
    }

    // Outer grid: corners in columns 0 and 2 of rows 0 and 2, the heading in the top centre cell,
    // and the panel spanning all three columns of row 1.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(20, 16, 20, 16);
    grid->addWidget(imgInfo, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addLayout(heading, 0, 1, Qt::AlignHCenter | Qt::AlignTop);
    grid->addWidget(imgGuida, 0, 2, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(panTiles, 1, 0, 1, 3, Qt::AlignCenter);
    grid->addWidget(imgCopyright, 2, 0, Qt::AlignLeft | Qt::AlignBottom);
    grid->addWidget(imgEsci, 2, 2, Qt::AlignRight | Qt::AlignBottom);
    // Row 1 and column 1 take all spare space, which pushes the corner pictures out to the
    // window's edges.
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);

    connect(imgInfo, &ClickablePicture::clicked, this, &TfrmAvvio::imgInfoClick);
    connect(imgGuida, &ClickablePicture::clicked, this, &TfrmAvvio::imgGuidaClick);
    connect(imgCopyright, &ClickablePicture::clicked, this, &TfrmAvvio::imgCopyrightClick);
    connect(imgEsci, &ClickablePicture::clicked, this, &TfrmAvvio::imgEsciClick);
}

// Only queues the drawing; nothing is drawn until the next setVisible(true).
void TfrmAvvio::drawOnFirstShow(QLabel* label, std::function<QPixmap()> draw)
{
    m_undrawn.push_back({label, std::move(draw)});
}

void TfrmAvvio::setVisible(bool visible)
{
    // The pictures are drawn when the start screen is first shown, not when the program creates
    // it behind the login window; drawn before the show, they place the tiles as the show lays
    // the screen out.
    if (visible) {
        // Clickable pictures receive their drawing through setPicture and plain labels through
        // setPixmap. The qobject_cast picks the case at run time.
        for (const auto& [label, draw] : m_undrawn) {
            if (auto* button = qobject_cast<ClickablePicture*>(label)) {
                button->setPicture(draw());
            } else {
                label->setPixmap(draw());
            }
        }
        // Emptying the queue makes later shows skip this loop, so each picture is drawn once.
        m_undrawn.clear();
    }
    // The base call comes after the drawing, so the pictures are in place when the show lays the
    // screen out.
    QWidget::setVisible(visible);
}

void TfrmAvvio::paintEvent(QPaintEvent*)
{
    // Paints the whole widget with a gradient from GradientTop to white. The base paintEvent is
    // not called.
    Artwork::paintVerticalGradient(this, GradientTop, Qt::white);
}

// Closing the start screen ends the whole application rather than just hiding the window.
void TfrmAvvio::closeEvent(QCloseEvent* event)
{
    event->accept();
    QCoreApplication::quit();
}

void TfrmAvvio::imgInfoClick()
{
    FreshDialog<TfrmInfo>(this);
}

void TfrmAvvio::imgGuidaClick()
{
    // Shows the overview help, which repeats each archive's help between its own opening and
    // closing paragraphs.
    showHelp(this, HelpTexts::avvio());
}

void TfrmAvvio::imgCopyrightClick()
{
    FreshDialog<TfrmSplash>(this);
}

void TfrmAvvio::imgEsciClick()
{
    // Same end as closing the window, but no close event is involved.
    QCoreApplication::quit();
}
