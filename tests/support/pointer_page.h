// A fixture for tests that drive a page's tools with synthetic pointer events at page points, and
// the page's bytes that they compare before and after a gesture.
#pragma once

#include "editor/page.h"
#include "objects/binarystream.h"
#include "support/page_builders.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace korvo::test {

// A page at zoom 1 scrolled to its origin: device pixels are page units.
class PointerPage : public ::testing::Test {
protected:
    void SetUp() override {
        page.SetZoom(1);
        page.SetScrollPosition({0, 0});
        ASSERT_EQ(page.PageToDevice({123, 45}), (TPoint{123, 45}));
    }

    TElement& Add(TElementPtr e) { return page.AddObject(std::move(e)); }

    PointerEvent Event(TPointF at, Qt::MouseButton button, Qt::MouseButtons held,
                       Qt::KeyboardModifiers mods) {
        return page.PointerAt(page.PageToDevice(at), button, held, mods);
    }
    void Press(TPointF at, Qt::KeyboardModifiers mods = {}, Qt::MouseButton button = Qt::LeftButton) {
        page.PointerPress(Event(at, button, button, mods));
    }
    void Drag(TPointF to, Qt::KeyboardModifiers mods = {}) {
        page.PointerMove(Event(to, Qt::NoButton, Qt::LeftButton, mods));
    }
    void Release(TPointF at, Qt::KeyboardModifiers mods = {}, Qt::MouseButton button = Qt::LeftButton) {
        page.PointerRelease(Event(at, button, Qt::NoButton, mods));
    }
    void Hover(TPointF at, Qt::KeyboardModifiers mods = {}) {
        page.PointerMove(Event(at, Qt::NoButton, Qt::NoButton, mods));
    }
    void Click(TPointF at, Qt::KeyboardModifiers mods = {}) {
        Press(at, mods);
        Release(at, mods);
    }
    // Press, a move to every point, release at the last.
    void DragAlong(TPointF from, std::initializer_list<TPointF> path, Qt::KeyboardModifiers mods = {}) {
        Press(from, mods);
        TPointF last = from;
        for (const TPointF p : path) {
            Drag(p, mods);
            last = p;
        }
        Release(last, mods);
    }
    TRectF Bounds(std::size_t i) { return page.Objects[i]->GetBounds(&page.SharedCanvas()); }

    TEditor page;
};

} // namespace korvo::test
