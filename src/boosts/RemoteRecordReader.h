#pragma once
// Reads a remote record from its settings item field by field. A field that is missing, of the
// wrong type or outside its range keeps its default, with one "[Remote Settings]" line naming it.
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "boosts/RemoteField.h"

namespace holdrun {

class RemoteRecordReader {
  public:
    struct Range {
        double min, max;
        bool minExclusive;
    };

    // item: the record's settings, or nullptr when the service has none for it.
    template <class Record>
    static Record Read(const nlohmann::json* item, std::span<const RemoteField<Record>> fields) {
        Record record;
        if (!IsRecord(item, Record::cTypeName)) return record;
        for (const RemoteField<Record>& f : fields) {
            std::visit(
                [&](auto member) {
                    ReadField(*item, Record::cTypeName, f.name, {f.min, f.max, f.minExclusive},
                              record.*member);
                },
                f.member);
        }
        return record;
    }

  private:
    static bool IsRecord(const nlohmann::json* item, std::string_view type);
    static void ReadField(const nlohmann::json& item, std::string_view type, std::string_view field,
                          Range range, bool& value);
    static void ReadField(const nlohmann::json& item, std::string_view type, std::string_view field,
                          Range range, int& value);
    static void ReadField(const nlohmann::json& item, std::string_view type, std::string_view field,
                          Range range, float& value);
    static void ReadField(const nlohmann::json& item, std::string_view type, std::string_view field,
                          Range range, std::string& value);
};

}  // namespace holdrun
