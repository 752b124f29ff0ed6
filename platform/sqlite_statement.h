#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// One prepared statement, finalized when it goes out of scope. Parameters and columns count from
// 1 and 0 as in SQLite itself; texts are UTF-8 and may hold zero bytes.
namespace tieba::platform::sqlite {

class Statement {
public:
    Statement(sqlite3* database, std::string_view sql);

    void bind(int index, std::int64_t value);
    void bind(int index, std::string_view text); // copied: the view may end before step()
    void bind(int index, const std::optional<std::int64_t>& value); // nullopt binds NULL
    void bindNull(int index);

    // Runs one step: true when a row is ready to be read, false when the statement is done.
    bool step();
    // Ready to run again with new parameters; the old ones are cleared.
    void reset();

    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    std::optional<std::int64_t> optionalInteger(int column) const;
    double real(int column) const;
    std::string text(int column) const;

private:
    struct Finalize {
        void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
    };
    sqlite3* database_;
    std::unique_ptr<sqlite3_stmt, Finalize> statement_;
};

} // namespace tieba::platform::sqlite
