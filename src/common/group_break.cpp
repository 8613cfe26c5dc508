/*
 * Works out the group break of one report row and publishes it in the context's globals.
 * computeGroupBreak walks the used levels and reads only through three callbacks;
 * GroupBreaks::compute supplies them from the row's record, the structure tables and the kind
 * definitions, with a cache over the last two. The company header is saved on construction and put
 * back on destruction, unless keepHeader replaces the saved copy first.
 */
#include "common/group_break.hpp"

#include "runtime/db/records.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/tables/structure.hpp"

namespace qvdt {

namespace {

constexpr std::size_t kTextRoom = 255;  // the key, its description and its field list
constexpr char kLevelSeparator = '\x1f';

std::string cut(std::string_view text, std::size_t characters) {
    return std::string{values::cutToCharacters(text, characters)};
}

// The employee level adds its value to the keys and its field to the list, but no structure code
// is looked up for it, so it brings no description.
bool isEmployeeLevel(std::string_view name) {
    return values::equalsNoCase(name, "empleado");
}

}  // namespace

GroupBreak computeGroupBreak(const std::vector<suite::QclEntry>& queue, std::string_view companyKind,
                             const GroupBreakSources& sources) {
    GroupBreak out;
    std::string fields;
    std::string company = values::upper(values::clip(companyKind));
    for (const suite::QclEntry& level : queue) {
        if (level.cns <= 0) continue;
        std::string field{values::clip(qvlq::ochgcampo(level.campo, '.', ':'))};
        if (!fields.empty()) fields += ",";
        fields += field;

        std::string value{values::clip(sources.field(field))};
        out.levelValues.push_back(value);
        std::string_view name = values::clip(level.clasifica);

        std::string levelCode;
        if (!isEmployeeLevel(name)) {
            // Only the lookup uses the value cut to 20 characters; levelValues and both keys take
            // the whole value.
            std::string probe{values::clip(values::cutToCharacters(value, 20))};
            StructureEntry entry = sources.code(name, level.tipo != 0, probe);
            // The comma goes in front, so levels described "North" and "Sales" give
            // ",North,Sales". A code that is not on file still adds its comma.
            out.descpmto = std::string{values::clip(out.descpmto)} + "," + entry.descripcion;
            levelCode = entry.codigo;
        }

        if (!company.empty() && company == values::upper(name)) {
            // The company is read with the per-company flag of the kind's own definition, while
            // the description above used the flag of the queue row. An undefined kind leaves the
            // header unset; if two levels match the company kind, the later one wins.
            if (std::optional<bool> perCompany = sources.kind(name)) {
                StructureEntry entry = sources.code(name, *perCompany, levelCode);
                out.company =
                    CompanyHeader{cut(values::clip(entry.empresa), 100), cut(values::clip(entry.nit), 16),
                                  std::string{values::clip(entry.logo)}};
            }
        }
    }
    if (!fields.empty()) {
        out.camrpmto = cut(fields, kTextRoom);
        std::string key;
        for (std::size_t i = 0; i < out.levelValues.size(); ++i) {
            key += out.levelValues[i];
            // An empty value keeps its place: "00", "" and "A1" give two separators in a row, so
            // the group differs from plain "00" and "A1". Unlike rpmto, groupKey is not cut, so
            // long keys that differ only past 255 characters still break.
            if (i) out.groupKey += kLevelSeparator;
            out.groupKey += out.levelValues[i];
        }
        out.rpmto = cut(key, kTextRoom);
    }
    out.descpmto = cut(values::clip(out.descpmto), kTextRoom);
    out.string99 = cut(out.camrpmto, 20);
    return out;
}

GroupBreaks::GroupBreaks(Context& ctx) : ctx_{ctx}, saved_{ctx.glo.empresa, ctx.glo.nit, ctx.brf.logo} {}

GroupBreaks::~GroupBreaks() {
    ctx_.glo.empresa = saved_.empresa;
    ctx_.glo.nit = saved_.nit;
    ctx_.brf.logo = saved_.logo;
}

bool GroupBreaks::classified() const {
    for (const auto& level : ctx_.glo.qcl)
        if (level.cns > 0) return true;
    return false;
}

// The template is defined here because forLine and forEmployee, its two users, are in this file
// too. The reference returned is to last_, which the next call overwrites: copy the result to
// compare one row with the next.
template <typename Record>
const GroupBreak& GroupBreaks::compute(const Record& record) {
    const auto& table = Record::table();
    GroupBreakSources sources;
    sources.field = [&](std::string_view field) -> std::string {
        auto colon = field.find(':');
        if (colon == std::string_view::npos) return {};
        // A level on another table's field reads as empty, so such a level is constant over the
        // rows.
        if (!values::equalsNoCase(field.substr(0, colon), table.name())) return {};
        db::Value value = table.get(record, field.substr(colon + 1));
        if (std::holds_alternative<db::Null>(value)) return {};
        return db::asText(value);
    };
    sources.code = [&](std::string_view kind, bool perCompany, std::string_view code) -> StructureEntry {
        auto key = std::make_tuple(std::string{kind}, perCompany, std::string{code});
        auto found = codes_.find(key);
        if (found != codes_.end()) return found->second;
        StructureEntry entry;
        if (perCompany) {
            if (auto row =
                    db::fetch<suite::Dtx>(ctx_.db(), {std::string{kind}, std::string{code}, ctx_.glo.ciausr}))
                entry = {row->codigo, row->descripcion, row->empresa, row->nit, row->logo};
        } else if (auto row = db::fetch<suite::Dts>(ctx_.db(), {std::string{kind}, std::string{code}})) {
            entry = {row->codigo, row->descripcion, row->empresa, row->nit, row->logo};
        }
        // A code that is not on file is kept too, as a blank entry, so rows repeating it cause no
        // further query.
        return codes_.emplace(std::move(key), std::move(entry)).first->second;
    };
    sources.kind = [&](std::string_view kind) -> std::optional<bool> {
        std::string name{kind};
        auto found = kinds_.find(name);
        if (found != kinds_.end()) return found->second;
        qvlq::KindDefinition definition = qvlq::verdtr(ctx_, kind);
        std::optional<bool> flag;
        if (definition.found && !definition.name.empty()) flag = definition.dtr.indporcia != 0;
        // An undefined kind is remembered as nullopt, which differs from a stored false.
        return kinds_.emplace(std::move(name), flag).first->second;
    };

    last_ = computeGroupBreak(ctx_.glo.qcl, ctx_.glo.trcindicecia, sources);
    ctx_.glo.rpmto = last_.rpmto;
    ctx_.glo.descpmto = last_.descpmto;
    ctx_.glo.camrpmto = last_.camrpmto;
    ctx_.glo.string99 = last_.string99;
    if (last_.company) {
        if (!last_.company->empresa.empty()) ctx_.glo.empresa = last_.company->empresa;
        if (!last_.company->nit.empty()) ctx_.glo.nit = last_.company->nit;
        if (!last_.company->logo.empty()) ctx_.brf.logo = last_.company->logo;
    }
    return last_;
}

const GroupBreak& GroupBreaks::forLine(const suite::Dle& line) {
    return compute(line);
}

const GroupBreak& GroupBreaks::forEmployee(const suite::Emp& emp) {
    return compute(emp);
}

void DisRmptoDle(Context& ctx) {
    GroupBreaks breaks{ctx};
    breaks.forLine(ctx.buffer<suite::Dle>());
    // Must come before `breaks` goes out of scope, or its destructor would put back the company
    // header the row has just replaced.
    breaks.keepHeader();
}

void DisRmptoDte(Context& ctx) {
    GroupBreaks breaks{ctx};
    breaks.forEmployee(ctx.buffer<suite::Emp>());
    breaks.keepHeader();
}

}  // namespace qvdt
