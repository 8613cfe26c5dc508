/*
 * voucher_library.h: what the delivery-voucher window hands to an external voucher library.
 *
 * When the setting "qvdt:formatoV" names a format (say "acme"), the window "Comprobantes de
 * Entrega" prints no voucher of its own: it loads the shared library "acme.DLL" (or "ACME.DLL")
 * from the folder of external voucher formats and calls, without arguments, the procedure named
 * by the format in upper case followed by "_F":
 *
 *     #include "voucher_library.h"
 *
 *     long ACME_F(void) {
 *         const DotacionVoucherRun* run = dotacion_voucher_run();
 *         ... read run->f_inicial, run->e_d, run->filtrado ..., print the vouchers ...
 *         return 0;                     // a result code, stored by the window and not examined
 *     }
 *
 * dotacion_voucher_run() is provided by the program that loads the library; build the library
 * as a shared object that leaves it undefined (the default for shared objects). It answers the
 * values of the call in progress on the calling thread, and null outside a call. The values stay
 * valid until the procedure returns; copy what is needed later.
 *
 * Every text is UTF-8, without trailing blanks, and never null (an empty text for none). Dates
 * are written "YYYY-MM-DD", or empty for no date.
 */
#ifndef DOTACION_VOUCHER_LIBRARY_H
#define DOTACION_VOUCHER_LIBRARY_H

#ifdef __cplusplus
extern "C" {
#endif

#define DOTACION_VOUCHER_RUN_VERSION 1

typedef struct DotacionVoucherRun {
    int version;           /* DOTACION_VOUCHER_RUN_VERSION */
    const char* f_inicial; /* start of the delivery period: the controls start on this day */
    const char* f_final;   /* end of the delivery period: the controls end on this day */
    const char* f_cierre;  /* delivery date */
    const char* e_d;       /* first employee code of the range */
    const char* e_h;       /* last employee code of the range */
    const char* input;     /* first element code of the range */
    const char* ouput;     /* last element code of the range */
    const char* camrpmto;  /* the observation typed in the window */
    const char* tmp;       /* voucher kind: "Original" or "Copia" */
    const char* w_ccosto;  /* first cost centre of the range; empty when none was given */
    const char* nomccj;    /* last cost centre of the range; empty when none was given */
    const char* filtrado;  /* classification condition on delivery-line columns ("DLE.CCOSTO >=
                              '001' AND ..."), values written as SQL literals; empty for none */
    const char* orden;     /* classification order on employee columns ("EMP.CCOSTO,EMP.AREA") */
    const char* database;  /* the suite's database: an SQLite file or a "postgresql://" address */
    const char* usuario;   /* the user's code */
    const char* compania;  /* the user's company */
} DotacionVoucherRun;

const DotacionVoucherRun* dotacion_voucher_run(void);

#ifdef __cplusplus
}
#endif

#endif /* DOTACION_VOUCHER_LIBRARY_H */
