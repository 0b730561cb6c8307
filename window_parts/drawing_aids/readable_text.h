#pragma once

class QColor;
class QPalette;
class QWidget;

// The palette with everything drawn over a field's background derived from that background: the
// text, a list's shown entry, the placeholder, the caret and the step arrows take the system's
// text colour where it reads on it, else black or white; selected text takes the system's
// selection, as readable as an open list's highlight.
QPalette readable_over(QPalette field, const QPalette& system, const QColor& background);

// Links in the widget's text in the system's link colour, lightened or darkened until they read
// on the system's window colour, now and after every change of the palette.
void keep_links_readable(QWidget& widget);
