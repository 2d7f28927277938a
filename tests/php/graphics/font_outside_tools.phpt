--TEST--
fonts against outside tools: each font of the sample files' pages, forms and appearances, and each created font, as pdffonts lists it (name, type, emb, sub, uni, object); a page of hand-made text in each created font as pdftotext reads it, its word widths as pdftotext -bbox measures them; qpdf --check on the file written
--SKIPIF--
<?php
if (trim((string)shell_exec('pdffonts -v 2>&1')) === '') echo "skip no pdffonts (poppler-utils)";
elseif (!is_file('/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf')) echo "skip no DejaVu Sans (fonts-dejavu-core)";
--FILE--
<?php
// Outside tools run without the sanitizer runtime a sanitizer build preloads.
function tool($command) { return (string)shell_exec('env -u LD_PRELOAD -u ASAN_OPTIONS -u UBSAN_OPTIONS ' . $command); }
$dejavu = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf';
$urw = '/usr/share/fonts/type1/urw-base35/NimbusRoman-Regular.t1';

// pdffonts' type column for a font: Type 1 and Type 1C (IsCFF) are e_Type1,
// TrueType e_TrueType, Type 3 e_Type3, CID Type 0(C) and CID TrueType an
// e_Type0 font whose descendant is e_CIDType0 or e_CIDType2; "(OT)" is
// /FontFile3 /OpenType.
function type_of($f) {
    $file = font_getembeddedfont($f);
    $subtype = $file ? obj_findobj($file, 'Subtype') : null;
    $ot = $subtype && obj_getname($subtype) === 'OpenType' ? ' (OT)' : '';
    switch (font_gettype($f)) {
        case Font_e_Type1:
        case Font_e_MMType1: return (font_iscff($f) ? 'Type 1C' : 'Type 1') . $ot;
        case Font_e_TrueType: return 'TrueType' . $ot;
        case Font_e_Type3: return 'Type 3';
        case Font_e_Type0:
            if (font_gettype(font_getdescendant($f)) == Font_e_CIDType2) return 'CID TrueType' . $ot;
            return (font_iscff($f) ? 'CID Type 0C' : 'CID Type 0') . $ot;
    }
    return '?';
}
function row($f) {
    $name = font_getname($f);
    $o = font_getsdfobj($f);
    return sprintf('%s|%s|%s|%s|%s|%d', $name === null ? '[none]' : $name, type_of($f), font_isembedded($f) ? 'yes' : 'no',
        preg_match('/^[A-Z]{6}\+/', (string)$name) ? 'yes' : 'no', obj_findobj($o, 'ToUnicode') ? 'yes' : 'no', obj_getobjnum($o));
}
// The fonts of a resource dictionary, and of the forms it holds, by object number.
function collect($res, &$fonts, &$seen) {
    if (!$res || !obj_isdict($res)) return;
    $fd = obj_findobj($res, 'Font');
    if ($fd && obj_isdict($fd))
        for ($it = obj_getdictiterator($fd); dictiterator_hasnext($it); dictiterator_next($it))
            if (obj_isdict($v = dictiterator_value($it))) $fonts[obj_getobjnum($v)] = $v;
    $xo = obj_findobj($res, 'XObject');
    if ($xo && obj_isdict($xo))
        for ($it = obj_getdictiterator($xo); dictiterator_hasnext($it); dictiterator_next($it)) {
            $v = dictiterator_value($it);
            if (obj_isstream($v) && !isset($seen[obj_getobjnum($v)])) {
                $seen[obj_getobjnum($v)] = 1;
                collect(obj_findobj($v, 'Resources'), $fonts, $seen);
            }
        }
}
function fonts_of($doc) {
    $fonts = array();
    $seen = array();
    for ($i = 1; $i <= pdfdoc_getpagecount($doc); $i++) {
        $p = page_getsdfobj(pdfdoc_getpage($doc, $i));
        collect(obj_findobj($p, 'Resources'), $fonts, $seen);
        $annots = obj_findobj($p, 'Annots');
        if (!$annots || !obj_isarray($annots)) continue;
        for ($k = 0; $k < obj_size($annots); $k++) {
            $ap = obj_findobj(obj_getat($annots, $k), 'AP');
            if (!$ap || !obj_isdict($ap)) continue;
            foreach (array('N', 'R', 'D') as $which) {
                if (!($s = obj_findobj($ap, $which))) continue;
                if (obj_isstream($s)) collect(obj_findobj($s, 'Resources'), $fonts, $seen);
                elseif (obj_isdict($s))
                    for ($it = obj_getdictiterator($s); dictiterator_hasnext($it); dictiterator_next($it))
                        if (obj_isstream($v = dictiterator_value($it))) collect(obj_findobj($v, 'Resources'), $fonts, $seen);
            }
        }
    }
    ksort($fonts);
    $rows = array();
    foreach ($fonts as $o) $rows[] = row(new_font($o));
    return $rows;
}
function pdffonts($path) {
    $rows = array();
    foreach (array_slice(explode("\n", trim(tool('pdffonts ' . escapeshellarg($path) . ' 2>/dev/null'))), 2) as $line) {
        if (!preg_match('/^(.*?)\s+(Type 1C \(OT\)|Type 1C|Type 1|Type 3|TrueType \(OT\)|TrueType|CID Type 0C \(OT\)|CID Type 0C|CID Type 0|CID TrueType \(OT\)|CID TrueType)\s+.*?\s+(yes|no)\s+(yes|no)\s+(yes|no)\s+(\d+)\s+\d+$/', $line, $m)) {
            echo "unread pdffonts line: $line\n";
            continue;
        }
        $rows[intval($m[6])] = "$m[1]|$m[2]|$m[3]|$m[4]|$m[5]|$m[6]";
    }
    ksort($rows);
    return array_values($rows);
}
function compare($path, $ours, $label) {
    $theirs = pdffonts($path);
    printf("%s: %d fonts, %s\n", $label, count($ours), $ours === $theirs ? 'as pdffonts lists them' : 'NOT as pdffonts lists them');
    if ($ours !== $theirs) echo "  ours:     ", implode("\n            ", $ours), "\n  pdffonts: ", implode("\n            ", $theirs), "\n";
}

echo "-- sample files\n";
foreach (glob(getenv('VLM_PHPT_DIR') . '/fixtures/fonts/*.pdf') as $path) compare($path, fonts_of(new_pdfdoc($path)), basename($path));

echo "-- created fonts, a line of text in each\n";
velmora_addfontsubst('MyDejaVu', $dejavu);
$doc = new_pdfdoc();
$d = pdfdoc_getsdfdoc($doc);
$unicode = font_createcidtruetypefont($d, $dejavu, true, false);
$gid = function ($c) use ($unicode) { return pathdata_getglyphindex(font_getglyphpath($unicode, $c, false)); };
$hello_gids = '';
foreach (array(0x48, 0x65, 0x6C, 0x6C, 0x6F) as $c) $hello_gids .= pack('n', $gid($c));
// Each: the font, the bytes shown, the text they show.
$lines = array(
    array(font_create($d, Font_e_helvetica), 'Hello', 'Hello'),
    array(font_create($d, Font_e_times_bold_italic, true), 'Hello', 'Hello'),
    array(font_create($d, Font_e_symbol), 'abg', "\xCE\xB1\xCE\xB2\xCE\xB3"),
    array(font_create($d, Font_e_zapf_dingbats, true), 'nH', "\xE2\x96\xA0\xE2\x98\x85"),
    array(font_createtruetypefont($d, $dejavu, true, false), 'Hello', 'Hello'),
    array(font_createtruetypefont($d, $dejavu, false), 'Hello', 'Hello'),
    array($unicode, "\x04\x14\x04\x30\x00\x21", "\xD0\x94\xD0\xB0!"),
    array(font_createcidtruetypefont($d, $dejavu, true, false, Font_e_Indices), $hello_gids, 'Hello'),
    array(font_createtype1font($d, $urw), 'Hello', 'Hello'),
    array(font_createtype1font($d, $urw, false), 'Hello', 'Hello'),
    array(font_create($d, 'Courier', 'Hello'), 'Hello', 'Hello'),
    array(font_create($d, 'Helvetica', "\xD0\x96ar"), "\x80ar", "\xD0\x96ar"),
    array(font_create($d, 'MyDejaVu', "\xD0\x96ar"), "\x04\x16\x00\x61\x00\x72", "\xD0\x96ar"),
    array(font_create($d, font_createtype1font($d, $urw), 'Hello'), 'Hello', 'Hello'),
);
$page = pdfdoc_pagecreate($doc, new_rect(0.0, 0.0, 612.0, 792.0));
pdfdoc_pagepushback($doc, $page);
$fonts = obj_putdict(obj_putdict(page_getsdfobj($page), 'Resources'), 'Font');
$content = '';
foreach ($lines as $i => $line) {
    obj_put($fonts, "F$i", font_getsdfobj($line[0]));
    $content .= sprintf("BT /F%d 24 Tf 72 %d Td <%s> Tj ET\n", $i, 750 - 50 * $i, bin2hex($line[1]));
}
obj_put(page_getsdfobj($page), 'Contents', sdfdoc_createindirectstream($d, $content, strlen($content)));
$path = tempnam(sys_get_temp_dir(), 'vlm-fonts');
pdfdoc_save($doc, $path, 0);
$read = new_pdfdoc($path);
compare($path, fonts_of($read), 'the page of created fonts');

$text = explode("\n", trim(tool('pdftotext -layout ' . escapeshellarg($path) . ' - 2>/dev/null')));
$text = array_values(array_filter(array_map('trim', $text), 'strlen'));
preg_match_all('/<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)"[^>]*>([^<]*)<\/word>/',
    tool('pdftotext -bbox ' . escapeshellarg($path) . ' - 2>/dev/null'), $words, PREG_SET_ORDER);
foreach ($lines as $i => $line) {
    list($font, $bytes, $shown) = $line;
    $font = new_font(sdfdoc_getobj(pdfdoc_getsdfdoc($read), obj_getobjnum(font_getsdfobj($font))));
    $width = 0;
    $codes = font_issimple($font) ? array_values(unpack('C*', $bytes)) : array_values(unpack('n*', $bytes));
    foreach ($codes as $code) $width += font_getwidth($font, $code);
    $width *= 24 / 1000;
    $got = isset($text[$i]) ? $text[$i] : '(none)';
    $measured = isset($words[$i]) ? $words[$i][2] - $words[$i][1] : -1;
    printf("F%d %s: text %s, width %s\n", $i, row($font), $got === $shown ? 'as shown' : "'$got' not '$shown'",
        abs($measured - $width) <= 0.01 ? 'as pdftotext -bbox measures it' : sprintf('%.3f, pdftotext -bbox %.3f', $width, $measured));
}
$check = tool('qpdf --check ' . escapeshellarg($path) . ' 2>&1');
echo strpos($check, 'No syntax or stream encoding errors') !== false ? "qpdf --check: clean\n" : $check;
unlink($path);
--EXPECT--
-- sample files
examples__qtest__overlay-page__annotations-out.pdf: 3 fonts, as pdffonts lists them
qpdf__qtest__qpdf__annotations-foreign-file.out.pdf: 2 fonts, as pdffonts lists them
qpdf__qtest__qpdf__appearances-quack.pdf: 5 fonts, as pdffonts lists them
qpdf__qtest__qpdf__content-stream-errors.pdf: 4 fonts, as pdffonts lists them
qpdf__qtest__qpdf__form-xobjects-some-resources1-out.pdf: 1 fonts, as pdffonts lists them
qpdf__qtest__qpdf__merge-three-files-1.pdf: 4 fonts, as pdffonts lists them
qpdf__qtest__qpdf__need-appearances-more.pdf: 5 fonts, as pdffonts lists them
qpdf__qtest__qpdf__resolved-appearance-conflicts.pdf: 6 fonts, as pdffonts lists them
qpdf__qtest__qpdf__tokenize-content-streams.pdf: 1 fonts, as pdffonts lists them
qpdf__qtest__qpdf__uo-8.pdf: 5 fonts, as pdffonts lists them
-- created fonts, a line of text in each
the page of created fonts: 14 fonts, as pdffonts lists them
F0 Helvetica|Type 1|no|no|no|10: text as shown, width as pdftotext -bbox measures it
F1 Times-BoldItalic|Type 1|yes|no|no|13: text as shown, width as pdftotext -bbox measures it
F2 Symbol|Type 1|no|no|yes|15: text as shown, width as pdftotext -bbox measures it
F3 ZapfDingbats|Type 1|yes|no|yes|19: text as shown, width as pdftotext -bbox measures it
F4 DejaVuSans|TrueType|yes|no|no|23: text as shown, width as pdftotext -bbox measures it
F5 DejaVuSans|TrueType|no|no|no|25: text as shown, width as pdftotext -bbox measures it
F6 DejaVuSans|CID TrueType|yes|no|yes|7: text as shown, width as pdftotext -bbox measures it
F7 DejaVuSans|CID TrueType|yes|no|yes|29: text as shown, width as pdftotext -bbox measures it
F8 NimbusRoman-Regular|Type 1|yes|no|no|33: text as shown, width as pdftotext -bbox measures it
F9 NimbusRoman-Regular|Type 1|no|no|no|35: text as shown, width as pdftotext -bbox measures it
F10 Courier|Type 1|no|no|no|37: text as shown, width as pdftotext -bbox measures it
F11 Helvetica|Type 1|yes|no|yes|40: text as shown, width as pdftotext -bbox measures it
F12 DejaVuSans|CID TrueType|yes|no|yes|46: text as shown, width as pdftotext -bbox measures it
F13 NimbusRoman-Regular|Type 1|yes|no|no|52: text as shown, width as pdftotext -bbox measures it
qpdf --check: clean
