#pragma once
// The animated tiles pane (lower left; its caption drag resizes the left column).
#include "views/qt/CTSLView.h"

namespace tsl {

class ViewCommandSink;

class CAnimTilesView : public CTSLView {
    Q_OBJECT
public:
    explicit CAnimTilesView(ViewCommandSink* sink, QWidget* parent = nullptr);

protected:
    void DrawCaptionText(QPainter& painter, const QRect& rect) override;
    void OnCaptionCommand(int id) override;

private:
    ViewCommandSink* sink_;
};

} // namespace tsl
