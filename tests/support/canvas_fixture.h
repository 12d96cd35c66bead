// A fixture for drawing tests: a white image of Width × Height pixels and a canvas on it at zoom 1,
// the view's zoom and device origin held at 1 and (0, 0) while the test runs.
#pragma once

#include "objects/canvas.h"
#include "objects/processstate.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace korvo::test {

template <int Width, int Height>
class CanvasFixture : public ::testing::Test {
protected:
    void SetUp() override {
        image = QImage(Width, Height, QImage::Format_RGB32);
        image.fill(Qt::white);
        canvas = std::make_unique<Canvas>(image);
        canvas->SetLogicalMapping(1, 1, {0, 0});
    }

    ScopedValue<double> zoomX{State().View.ZoomX, 1.0};
    ScopedValue<double> zoomY{State().View.ZoomY, 1.0};
    ScopedValue<TPoint> origin{State().View.DeviceOrigin, TPoint{}};
    QImage image;
    std::unique_ptr<Canvas> canvas;
};

} // namespace korvo::test
