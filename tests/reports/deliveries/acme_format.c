/* An external voucher format for the tests: writes every value it is handed, one "name=value"
   a line, into the file that ACME_SALIDA names, and returns 7. */
#include <stdio.h>
#include <stdlib.h>

#include "reports/deliveries/voucher_library.h"

long ACME_F(void) {
    const DotacionVoucherRun* run = dotacion_voucher_run();
    const char* path = getenv("ACME_SALIDA");
    if (!run || !path) return -1;
    FILE* out = fopen(path, "w");
    if (!out) return -2;
    fprintf(out, "version=%d\n", run->version);
    fprintf(out, "f_inicial=%s\nf_final=%s\nf_cierre=%s\n", run->f_inicial, run->f_final, run->f_cierre);
    fprintf(out, "e_d=%s\ne_h=%s\ninput=%s\nouput=%s\n", run->e_d, run->e_h, run->input, run->ouput);
    fprintf(out, "camrpmto=%s\ntmp=%s\nw_ccosto=%s\nnomccj=%s\n", run->camrpmto, run->tmp, run->w_ccosto,
            run->nomccj);
    fprintf(out, "filtrado=%s\norden=%s\n", run->filtrado, run->orden);
    fprintf(out, "database=%s\nusuario=%s\ncompania=%s\n", run->database, run->usuario, run->compania);
    fclose(out);
    return 7;
}

/* A procedure under another name: a format "otro" finds no OTRO_F here. */
long SOMETHING_ELSE(void) {
    return 1;
}
