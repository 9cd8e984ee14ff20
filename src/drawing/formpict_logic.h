#pragma once
// The Ladder and plan window's behaviour apart from its widgets: it shows the open application either as a
// Ladder diagram (converted anew when the application changed, scrolled by the window's scroll bar) or as the
// electrical plan of the target controller, a picture from the program folder on which the input and output channels
// that no block of the application view connects are blanked out.
#include <QString>

#include <vector>

#include "drawing/ladderconvert.h"
#include "drawing/ladderdraw.h"

class LadderCanvas;

// The window as the logic drives it. Sizes are twips.
class FormpictView {
public:
    virtual ~FormpictView() = default;
    virtual void setCaption(const QString& caption) = 0;
    // Shows the window and brings it to the front.
    virtual void showInFront() = 0;
    virtual void hideWindow() = 0;
    // The picture box and the scroll bar.
    virtual LadderCanvas& picture() = 0;
    virtual LadderScroll& scrollBar() = 0;
    // The window's inner area, and the width of the scroll bar.
    virtual double innerWidth() const = 0;
    virtual double innerHeight() const = 0;
    virtual double scrollBarWidth() const = 0;
    // Places the scroll bar at scrollLeft (top 0, the given height) and sizes the picture box to pictureWidth by
    // the same height.
    virtual void placeControls(double scrollLeft, double height, double pictureWidth) = 0;
    // The picture box shows what was drawn on it.
    virtual void refreshPicture() = 0;
};

class FormpictLogic {
public:
    // One row of channels of the plan: their kind ("INP", "OUT"), top, height, the left of channel 0 and the
    // pitch; channel n covers one pitch from the left of channel 0 minus n pitches.
    struct ChannelRow {
        const char* kind;
        double top;
        double height;
        double left0;
        double pitch;
    };
    static const std::vector<ChannelRow>& channelRows();
    // A controller model that has a plan, and the plan's picture file in the program folder.
    struct Plan {
        const char* model;
        const char* file;
    };
    static const std::vector<Plan>& plans();

    explicit FormpictLogic(FormpictView& view);

    // The window's entry: "LADDER" shows the Ladder diagram from its top, "CIRCUIT" the plan (or, for a model
    // without one, hides the window and says so on the status line); other words do nothing. Answers "".
    QString Controlpict(const QString& pstrOpcion, const QString& pstrArgumentos);
    // The views: "LOAD" lays out the controls, "KOP" converts the application and draws it as Ladder with the
    // option ("INIC" from the top, "CHNG" from the scroll position), "PICT" draws the plan and answers the model
    // ("" without a plan). Other words answer "".
    QString Adminpict(const QString& pstrOpcion, const QString& pstrArgumentos);
    // Blanks the channels of one row that the connection list does not name ("<:" kind, three digits, ">").
    void Ocultacanales(const QString& pstrConexiones, const QString& pstrTipo, double top, double height, double left0,
                       double pitch);

    LadderConverter& converter() { return m_converter; }
    LadderDrawing& drawing() { return m_drawing; }

private:
    // The Ladder listing of the open application. The conversion is a function of the application text alone: it
    // runs again only when the text, or the converter's warnings since, differ from those of the last one.
    const QString& listing();

    FormpictView& m_view;
    LadderConverter m_converter;
    LadderDrawing m_drawing{m_converter};
    QString m_convertedText;
    QString m_convertedWarnings;
    QString m_listing;
    bool m_planUnreadable = false;  // the last plan's picture could not be read
    QString m_planPath;
};
