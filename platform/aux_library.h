#pragma once

#include <optional>

#include <QCursor>
#include <QLibrary>
#include <QString>

// The auxiliary library ZIR beside the program: loaded at start-up, asked for
// the Eraser's cursor, freed at exit. The program runs without it; the Eraser
// then shows the cross pointer.
class AuxLibrary {
  public:
    AuxLibrary() = default;
    ~AuxLibrary() { Free(); }
    AuxLibrary(const AuxLibrary&) = delete;
    AuxLibrary& operator=(const AuxLibrary&) = delete;

    // Loads ZIR from a directory; false when it is missing or of another interface version.
    bool Load(const QString& directory);
    bool IsLoaded() const { return library_.isLoaded(); }
    // Why the last Load failed.
    const QString& ErrorText() const { return error_; }

    // A cursor of the library by name; nothing when the library or the cursor is missing.
    std::optional<QCursor> Cursor(const char* name) const;
    // The Eraser tool's pointer over the grid.
    QCursor EraserCursor() const;

    void Free();

  private:
    QLibrary library_;
    QString error_;
};
