/*
 * Supplies the abstract browser component's class registration, a constructor that forwards its
 * arguments, and the destructor.
 */
#include "WebBrowserWindow.h"

CATImplementClass(WebBrowserWindow, Implementation, CATDlgWindows, CATNull);

WebBrowserWindow::WebBrowserWindow(CATDialog* parent, const CATString& name, unsigned long long style)
    : CATDlgWindows(parent, name, style) {}

WebBrowserWindow::~WebBrowserWindow() = default;
