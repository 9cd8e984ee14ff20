#pragma once
// The editor's rubber bands (CtrlShape): grey rounded outlines that follow the pointer while something is dragged,
// so that neither the model nor the drawing changes until the release. One single outline serves a task block, a
// state or a transition handle; a group of outlines serves all task blocks of the application view or all states
// of one task. Each outline lies on a surface (the canvas or a task window) in that surface's coordinates; the
// window shows them above the drawing. The grab offsets, the pointer's distance from what it drags, are shared
// with the drag logic.
#include <QString>

#include <vector>

class EditorCanvas;

struct Outline {
    int surface = -1;  // -1 the canvas, 0 to 23 a task window
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool visible = false;
};

class RubberBands {
public:
    static constexpr int kGroup = 100;

    explicit RubberBands(EditorCanvas& view) : m_view(view) {}

    // A word with a point in canvas coordinates, a task window, a key and two numbers whose meaning depends on the
    // word: "SHOW_FBK", "SHOW_ETD", "SHOW_TRN", "DRAG_MOV", "MOVE_MOV", "HIDE_MOV"; "SHOW_SHF", "DRAG_SHF",
    // "MOVE_SHF", "HIDE_SHF"; "SHOW_APP", "DRAG_APP", "MOVE_APP". Other words do nothing.
    void CtrlShape(const QString& word, double x, double y, int window, const QString& key, double w, double h);

    const Outline& single() const { return m_single; }
    // The group outlines created so far (those beyond the number in use stay hidden).
    const std::vector<Outline>& group() const { return m_group; }
    int groupInUse() const { return m_inUse; }
    double grabX = 0;
    double grabY = 0;

private:
    bool showSingle(int surface, double x, double y, double w, double h);
    Outline& groupOutline(int n);
    void hideGroup();

    EditorCanvas& m_view;
    Outline m_single;
    std::vector<Outline> m_group;
    struct Offset {
        double x = 0;
        double y = 0;
    };
    std::vector<Offset> m_offsets;
    int m_inUse = 0;
};
