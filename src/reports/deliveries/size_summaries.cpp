/*
 * Both size summaries run through one routine, and a Variant chooses the selection, the block key
 * and the block header. The delivery lines are first read to the end and gathered in memory, with
 * one header kept per block; only then does sizeMatrix arrange them and the printing begin.
 * Nothing can be printed sooner, since the columns of a block depend on all the sizes found in it.
 * Layout and printing are tied by field names: every value that layoutOf places must be set on the
 * run under the same name before the detail is printed.
 */
#include "reports/deliveries/size_summaries.hpp"

#include <map>
#include <optional>

#include "common/group_break.hpp"
#include "common/one_row_report.hpp"
#include "common/pass_through.hpp"
#include "common/report_shell.hpp"
#include "reports/deliveries/size_matrix.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt {

using db::Sql;
using namespace report;
using summaries::kCells;

namespace {

// What tells the two summaries apart.
struct Variant {
    const char* key;
    const char* heading;
    const char* reference;
    bool byCostCentre;  // blocks by cost centre, with its range and the self-service restriction;
                        // otherwise by classification key
};

const Variant kByCostCentre{"nom02863rs", "Dotacion por Centro de Costo", "Ref - Wndt:nom02863rs", true};
const Variant kByClassification{"Qvdt:RptDLCClaRet", "Dotacion Clasificado", "Ref - Qvdt:RptDLCClaRet",
                                false};

// The header of a block, from its first line.
struct BlockHeader {
    // Kept apart from the matrix, which knows only block keys. Each variant fills its own members
    // and leaves the others empty.
    std::string code, description, equivalent;  // the cost centre
    std::string rpmto, descpmto;                // the classification key and its description
    std::string empresa, logo;                  // the company that the line's company level names
};

// Cells count from 0 and field names from 1: i = 0 gives "TBL:CDG_TLL1", i = 21 gives
// "TBL:CDG_TLL22". Layout and printing both build their names here, so they can't drift apart.
std::string cellName(const char* prefix, int i) {
    return std::string{prefix} + std::to_string(i + 1);
}

Layout layoutOf(const Variant& v) {
    Layout layout;
    layout.title = v.heading;
    layout.paper = Paper::user(12000, 11000);
    layout.area = {333, 1229, 11354, 9000};
    layout.font = Font{"Tahoma", 8};
    const Font bold{"Tahoma", 8, true};
    // The header spans the landscape area; the period line stays under the centred title.
    const int width = layout.area.width, shift = (width - kPortraitHeaderWidth) / 2;
    layout.pageHeader =
        commonHeader(v.heading, v.reference, 1000,
                     {Text{"Resumido", 900, 760}.withWidth(width - 2620).center().withFont(bold),
                      Text{"Del :", 2490 + shift, 900}, Value{"GLO:FCH_INI", 2900 + shift, 900, "@d6."},
                      Text{"Al ", 4010 + shift, 900}, Value{"GLO:FCH_FNL", 4300 + shift, 900, "@d6."}},
                     {.numbering = PageNumbering::Running, .width = width})
            .at(333, 120);
    layout.pageFooter = Band{"", 156, {}};

    // The last of the 22 cells starts at 3100 + 21 * 375 = 10975 and is 355 wide, so it ends at
    // 11330, just within the area's 11354. A wider cell or one more column would run past the
    // edge.
    const int cellsAt = 3100, cellWidth = 375;
    Band header{"", 400, {}};
    if (v.byCostCentre) {
        header.fields = {Text{"Centro de Costo :", 0, 20}.withFont(bold),
                         Value{"SAV:CDGCCO", 1250, 20, "@s20"}, Value{"SAV:DSCCCO", 2700, 20, "@s30"},
                         Text{"Centro de Costo Equivalente :", 5000, 20}.withFont(bold),
                         Value{"SAV:CCO_EQV", 6900, 20, "@s20"}};
    } else {
        header.fields = {Value{"GLO:RPMTO", 0, 20, "@s255"}.withWidth(2600).withFont(bold),
                         Value{"GLO:DESCPMTO", 2700, 20, "@s255"}.withWidth(6000)};
    }
    header.fields.push_back(Value{"LOC:PARTE", 9000, 20, "@s30"}.withWidth(2300).right());
    for (int i = 0; i < kCells; ++i)
        header.fields.push_back(Value{cellName("TBL:CDG_TLL", i), cellsAt + i * cellWidth, 220, "@s3"}
                                    .withWidth(cellWidth - 20)
                                    .right()
                                    .withFont(bold));
    // The group breaks on LOC:BLOQUE, which holds the part number as well as the block, so a
    // continued block gets a fresh header with its own sizes.
    layout.groups = {Group{"bloque", "LOC:BLOQUE"}.withHeader(std::move(header))};

    Band detail{
        "detalle", 198, {Value{"SAV:CDGCDT", 0, 10, "@s12"}, Value{"CDT:DESCRIPCION", 900, 10, "@s30"}}};
    // The description starts at 900 and is 3100 - 950 = 2150 wide, ending 50 short of the first
    // cell.
    detail.fields.back().withWidth(cellsAt - 950);
    for (int i = 0; i < kCells; ++i)
        detail.fields.push_back(
            Value{cellName("TBL:TTL_TLL", i), cellsAt + i * cellWidth, 10, "@n6b"}.withWidth(cellWidth - 20));
    layout.details = {std::move(detail)};
    return layout;
}

// The bounds are used as they stand in ctx.glo, both ends included; a lower bound above its upper
// one selects nothing. There is no ORDER BY because sizeMatrix does the sorting.
Sql statementOf(const Variant& v, Context& ctx) {
    const auto& glo = ctx.glo;
    Sql s = Sql{db::selectAll<suite::Dle>()} << " WHERE ";
    if (v.byCostCentre) s << "CCOSTO >= " << glo.cco_ini << " AND CCOSTO <= " << glo.cco_fnl << " AND ";
    // A line belongs to the period through its control: FINI and FFIN must equal the chosen dates
    // exactly, so a control that merely overlaps the period isn't selected.
    s << "EMPLEADO >= " << glo.e_d << " AND EMPLEADO <= " << glo.e_h << " AND CLASE_DOTA >= " << glo.dte_d
      << " AND CLASE_DOTA <= " << glo.dte_h
      << " AND CNSDLC IN (SELECT DLC.CNSDLC FROM DLC WHERE DLC.FINI = " << glo.fch_ini
      << " AND DLC.FFIN = " << glo.fch_fnl << ")";
    // The parentheses keep an OR inside the classification condition from undoing the ranges
    // before it.
    if (!v.byCostCentre && !glo.filtrado.empty()) s << " AND (" << glo.filtrado << ")";
    if (v.byCostCentre)
        if (auto visible = qvlq::selfServiceCondition(ctx, "DLE")) s << " AND " << *visible;
    return s;
}

// Whether DLE holds a line at all. A failed statement is told, and reads as a table without lines.
bool anyDeliveryLine(Context& ctx) {
    return db::asInteger(readOrStop(ctx, StopForm::Full, "DLE", false, [&] {
               // The CASE yields one row with 1 or 0 even when the table is empty.
               return ctx.db().single(Sql{"SELECT CASE WHEN EXISTS (SELECT 1 FROM DLE) THEN 1 ELSE 0 END"});
           })) != 0;
}

void sizeSummary(Context& ctx, const Variant& v) {
    // The geometry text repeats the paper, area and detail height given in layoutOf; change them
    // together.
    ReportShell shell{
        ctx, ReportProfile{.key = v.key,
                           .title = v.heading,
                           .geometry = "#REPORT,AT(333,1229,11354,9000),PAPER(PAPER:USER,12000,11000)"
                                       "#DETAIL,AT(,,,198)",
                           .progressTitle = "Generando Reporte...",
                           .exportTitle = {},
                           .exportColumns = {}}};
    if (!shell) return;
    // This looks at the whole table, whatever the ranges; a selection that finds nothing is told
    // further down, after the reading.
    if (!anyDeliveryLine(ctx)) {
        ui::message(ctx.option(), "No hay Liquidacion", "Revise", ui::Icon::Question);
        return;
    }
    // The rest runs inside this lambda, so its returns leave the lambda and hand control back to
    // overLogoRow.
    overLogoRow(ctx, [&] {
        Run& run = shell.start(layoutOf(v));
        run.set("GLO:FCH_INI", ctx.glo.fch_ini).set("GLO:FCH_FNL", ctx.glo.fch_fnl);
        std::optional<GroupBreaks> breaks;
        // Engaged for the classification summary alone; the reading loop dereferences it under the
        // same test.
        if (!v.byCostCentre) breaks.emplace(ctx);
        std::vector<summaries::SizedDelivery> deliveries;
        std::map<std::string, BlockHeader> headers;
        // Per employee: retired or not, and the name the progress shows; nullopt: not on file.
        struct Person {
            bool retired;
            std::string name;
        };
        // Each employee is fetched once, however many lines they have. A code that isn't on file
        // is remembered too, as nullopt, and isn't looked up again.
        std::map<std::string, std::optional<Person>> employees;
        bool completed = true;
        try {
            auto cursor = ctx.db().query(statementOf(v, ctx));
            db::Row row;
            while (cursor->next(row)) {
                // A false here ends the reading early, and what was gathered so far is dropped
                // rather than printed as if it were the full summary.
                if (!shell.next()) {
                    completed = false;
                    break;
                }
                suite::Dle line = db::fromRow<suite::Dle>(row);
                auto known = employees.find(line.empleado);
                if (known == employees.end()) {
                    std::optional<Person> person;
                    if (auto emp = db::fetch<suite::Emp>(ctx.db(), {line.empleado}))
                        person = Person{values::clip(emp->estado) == "R",
                                        std::string{values::clip(emp->apellido)} + " " +
                                            std::string{values::clip(emp->nombre)}};
                    known = employees.emplace(line.empleado, person).first;
                }
                // The empty case is tested first, as the second test dereferences the person.
                // Skipping here, before the block is worked out, means that a block with only such
                // lines gets neither header nor matrix.
                if (!known->second || known->second->retired) continue;
                // The employee's code and name, surname first.
                shell.progress().setText(std::string{values::clip(line.empleado)} + " " +
                                         known->second->name);
                std::string block;
                if (v.byCostCentre) {
                    block = line.ccosto;
                    // The structure is looked up at the first line of each cost centre only. The
                    // texts are cut to 30 and 20 characters, the lengths of the pictures that show
                    // them.
                    if (!headers.contains(block)) {
                        qvlq::StructureCode code;
                        qvlq::o_traedst_dtx(ctx, "DLE", line.ccosto, "Ccosto", code);
                        headers[block] = BlockHeader{
                            .code = line.ccosto,
                            .description = std::string{values::cutToCharacters(code.descripcion, 30)},
                            .equivalent = std::string{values::cutToCharacters(code.cco_eqv, 20)}};
                    }
                } else {
                    // The key is asked for on every line, but the header is copied from ctx only
                    // at the first line of a block. The copy is needed because printing starts
                    // after the last line is read, when ctx need no longer match this block.
                    const GroupBreak& group = breaks->forLine(line);
                    block = group.groupKey;
                    if (!headers.contains(block))
                        headers[block] = BlockHeader{.rpmto = ctx.glo.rpmto,
                                                     .descpmto = ctx.glo.descpmto,
                                                     .empresa = ctx.glo.empresa,
                                                     .logo = ctx.brf.logo};
                }
                deliveries.push_back({block, line.clase_dota, line.tll_dte, line.cnt_etg});
            }
        } catch (const db::Error& error) {
            // The statement by itself first, then with the error.
            ui::stop(ctx.option(), error.statement);
            stopForStatement(ctx, error, StopForm::Full, "DLE");
        }
        if (!completed) {
            shell.finish();
            return;
        }
        if (deliveries.empty()) {
            ui::message(ctx.option(), "No se Genero el Resumen", " Atencion", ui::Icon::Question);
            return;
        }

        // Shared by all blocks and parts, so an element is fetched once for the whole run; the
        // text for a missing element is kept in the same way.
        std::map<std::string, std::string> descriptions;
        for (const summaries::MatrixPart& part : summaries::sizeMatrix(deliveries)) {
            // Always found: the header is stored before the block's first delivery is added, and
            // the matrix has no block without deliveries.
            const BlockHeader& h = headers[part.block];
            // Block "100" in two parts gives "100", newline, "1" and then "100", newline, "2"; the
            // changed value is what starts the new header.
            run.set("LOC:BLOQUE", part.block + '\n' + std::to_string(part.part))
                .set("LOC:PARTE", part.part > 1 ? "(continuación)" : "");
            if (v.byCostCentre)
                run.set("SAV:CDGCCO", h.code)
                    .set("SAV:DSCCCO", h.description)
                    .set("SAV:CCO_EQV", h.equivalent);
            else
                run.set("GLO:RPMTO", h.rpmto)
                    .set("GLO:DESCPMTO", h.descpmto)
                    .set("GLO:EMPRESA", h.empresa)
                    .set("BRF:LOGO", h.logo);
            // All 22 headings are set, blanks included, so a short part doesn't keep sizes from a
            // longer one before it.
            for (int i = 0; i < kCells; ++i) run.set(cellName("TBL:CDG_TLL", i), part.headings[i]);
            for (const summaries::MatrixLine& line : part.lines) {
                auto found = descriptions.find(line.element);
                if (found == descriptions.end()) {
                    auto element = db::fetch<suite::Cdt>(ctx.db(), {line.element});
                    found = descriptions
                                .emplace(line.element, element ? element->descripcion : "No Existe Dotacion")
                                .first;
                }
                run.set("SAV:CDGCDT", line.element).set("CDT:DESCRIPCION", found->second);
                TextLine text;
                text.text(line.element).text(found->second);
                // Zero cells are passed on too: the page blanks them through its picture and the
                // text line through cellText, so every text line keeps the same 24 pieces
                // (element, description, 22 cells).
                for (int i = 0; i < kCells; ++i) {
                    run.set(cellName("TBL:TTL_TLL", i), static_cast<double>(line.cells[i]));
                    text.formatted(summaries::cellText(line.cells[i]));
                }
                shell.print("detalle");
                shell.textLine(text);
            }
        }
        shell.finish();
    });
}

}  // namespace

void Nom02863Rs(Context& ctx) {
    sizeSummary(ctx, kByCostCentre);
}
void RptDlcClaRet(Context& ctx) {
    sizeSummary(ctx, kByClassification);
}

}  // namespace qvdt
