--TEST--
trees of real files: embedded files, document JavaScript and page labels read, changed and saved
--FILE--
<?php
$dir = getenv('VLM_PHPT_DIR') . '/fixtures/';
function dump_names($tree) {
    for ($it = nametree_getiterator($tree); dictiterator_hasnext($it); dictiterator_next($it)) {
        $key = dictiterator_key($it);
        $value = dictiterator_value($it);
        printf("  %s (%d bytes) -> %s %d\n", bin2hex(obj_getbuffer($key)), obj_size($key),
               obj_isdict($value) ? 'dict' : 'other', obj_isindirect($value) ? obj_getobjnum($value) : 0);
    }
}
function dump_numbers($tree) {
    for ($it = numbertree_getiterator($tree); dictiterator_hasnext($it); dictiterator_next($it)) {
        $value = dictiterator_value($it);
        $style = obj_findobj($value, 'S');
        $prefix = obj_findobj($value, 'P');
        printf("  %d: %s %s\n", obj_getnumber(dictiterator_key($it)), $style ? obj_getname($style) : '-',
               $prefix ? var_export(obj_getbuffer($prefix), true) : '-');
    }
}
$doc = new_sdfdoc($dir . 'qpdf__qtest__qpdf__enc-XI-attachments-base.pdf');
echo "EmbeddedFiles\n";
$files = nametree_find($doc, 'EmbeddedFiles');
dump_names($files);
echo "JavaScript\n";
$js = nametree_find($doc, 'JavaScript');
dump_names($js);
// The JavaScript key ends in a zero byte, which is part of it.
$key = "ADBE::FileAttachmentsCompatibility\0";
var_dump(obj_isdict(nametree_getvalue($js, $key, strlen($key))), nametree_getvalue($js, $key, strlen($key) - 1));
var_dump(nametree_isvalid(nametree_find($doc, 'Dests')));
echo "PageLabels\n";
$labels = new_numbertree(obj_findobj(obj_findobj(sdfdoc_gettrailer($doc), 'Root'), 'PageLabels'));
dump_numbers($labels);

// A new attachment name, saved as an update and read back.
$spec = sdfdoc_createindirectdict($doc);
obj_putname($spec, 'Type', 'Filespec');
$name = "\xfe\xff\0n\0e\0w";
nametree_put($files, $name, strlen($name), $spec);
$bytes = sdfdoc_save($doc, SDFDoc_e_incremental, '');
$again = new_sdfdoc($bytes, strlen($bytes));
echo "EmbeddedFiles again\n";
dump_names(nametree_find($again, 'EmbeddedFiles'));

$doc = new_sdfdoc($dir . 'qpdf__qtest__qpdf__labels-split-01-06.pdf');
echo "labels-split\n";
dump_numbers(new_numbertree(obj_findobj(obj_findobj(sdfdoc_gettrailer($doc), 'Root'), 'PageLabels')));
--EXPECT--
EmbeddedFiles
  feff006100740074006100630068006d0065006e00740031002e007400780074 (32 bytes) -> dict 82
  feff006100740074006100630068006d0065006e00740032002e0070006e0067 (32 bytes) -> dict 83
JavaScript
  414442453a3a46696c654174746163686d656e7473436f6d7061746962696c69747900 (35 bytes) -> dict 93
bool(true)
NULL
bool(false)
PageLabels
  0: - ''
  2: r -
  7: - ''
  9: r -
  11: - ''
  12: D -
  15: D -
  19: - ''
  20: D -
  22: D -
  23: r -
  29: r -
EmbeddedFiles again
  feff006100740074006100630068006d0065006e00740031002e007400780074 (32 bytes) -> dict 82
  feff006100740074006100630068006d0065006e00740032002e0070006e0067 (32 bytes) -> dict 83
  feff006e00650077 (8 bytes) -> dict 97
labels-split
  0: - 'pre-'
  4: r -
