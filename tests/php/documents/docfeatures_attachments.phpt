--TEST--
Attachments: files embedded and filed under their keys in the /EmbeddedFiles name tree, found again after a save and reopen with their data; a real file's attachments kept; what is refused
--FILE--
<?php
$dir = sys_get_temp_dir() . '/vlm-attachments-' . getmypid();
@mkdir($dir);
file_put_contents("$dir/notes.txt", "first notes\n");
file_put_contents("$dir/table.bin", "\x00\x01\x02 table \xFF");

function reopen($doc) {
    $bytes = pdfdoc_save($doc, 0);
    return new_pdfdoc($bytes, strlen($bytes));
}
function data_of($spec) {
    $reader = new_filterreader(filespec_getfiledata($spec));
    $read = '';
    while (($chunk = filterreader_read($reader, 4096)) !== '') $read .= $chunk;
    return $read;
}
// The keys of a document's attachments (as stored, in hex when not
// printable) and what each holds.
function attachments($doc) {
    $tree = nametree_find(pdfdoc_getsdfdoc($doc), "EmbeddedFiles");
    if (!nametree_isvalid($tree)) return "none\n";
    $text = '';
    for ($it = nametree_getiterator($tree); dictiterator_hasnext($it); dictiterator_next($it)) {
        $key = obj_getbuffer(dictiterator_key($it));
        $spec = new_filespec(dictiterator_value($it));
        $shown = preg_match('/^[ -~]*$/', $key) ? "'$key'" : bin2hex($key);
        $text .= $shown . ' ' . filespec_getfilepath($spec) . ' ' . bin2hex(data_of($spec)) . "\n";
    }
    return $text;
}

$doc = new_pdfdoc();
pdfdoc_pagepushback($doc, pdfdoc_pagecreate($doc));
$sdf = pdfdoc_getsdfdoc($doc);
$notes = filespec_create($sdf, "$dir/notes.txt", true);
$table = filespec_create($sdf, "$dir/table.bin", true);
echo attachments($doc);
var_dump(pdfdoc_addfileattachment($doc, "notes.txt", $notes));
// The script's specification stays valid and is filed again under other keys.
pdfdoc_addfileattachment($doc, "K\xC3\xA4se", $notes);
pdfdoc_addfileattachment($doc, "\xCE\xB1\xCE\xB2", $notes);
pdfdoc_addfileattachment($doc, "\xCE\xB1\xCE\xB2", $table);  // the key takes the new file
pdfdoc_addfileattachment($doc, null, $table);               // PHP null: the empty key
var_dump(filespec_isvalid($notes));
$again = reopen($doc);
echo attachments($again);
$tree = nametree_find(pdfdoc_getsdfdoc($again), "EmbeddedFiles");
echo filespec_getfilepath(new_filespec(nametree_getvalue($tree, "K\xE4se", 4))), "\n";

// A real file with two attachments (their keys in UTF-16) gets a third,
// filed before them in the byte order of keys.
$real = new_pdfdoc(getenv('VLM_PHPT_DIR') . '/fixtures/qpdf__qtest__qpdf__enc-XI-attachments-base.pdf');
pdfdoc_addfileattachment($real, "notes.txt", filespec_create(pdfdoc_getsdfdoc($real), "$dir/notes.txt", true));
echo preg_replace('/ [0-9a-f]{40,}$/m', ' ...', attachments(reopen($real)));

// Refused: a file name alone, another document's specification.
$name_only = new_filespec(pdfdoc_createindirectstring($again, "a.txt"));
$cases = array(
    'a file name alone' => function () use ($again, $name_only) { pdfdoc_addfileattachment($again, "a", $name_only); },
    'another document' => function () use ($again, $notes) { pdfdoc_addfileattachment($again, "b", $notes); },
);
foreach ($cases as $name => $call) {
    try {
        $call();
        echo "$name: accepted\n";
    } catch (Exception $e) {
        echo "$name: ", $e->getCode(), ' ', $e->getMessage(), "\n";
    }
}
echo count(explode("\n", trim(attachments($again)))), " attachments\n";
unlink("$dir/notes.txt");
unlink("$dir/table.bin");
rmdir($dir);
--EXPECT--
none
NULL
bool(true)
'' table.bin 000102207461626c6520ff
4be47365 notes.txt 6669727374206e6f7465730a
'notes.txt' notes.txt 6669727374206e6f7465730a
feff03b103b2 table.bin 000102207461626c6520ff
notes.txt
'notes.txt' notes.txt 6669727374206e6f7465730a
feff006100740074006100630068006d0065006e00740031002e007400780074 attachment1.txt ...
feff006100740074006100630068006d0065006e00740032002e0070006e0067 attachment2.png ...
a file name alone: -3 QVX_PDFDocAddFileAttachment: an attachment needs a file specification dictionary; this one is a file name alone
another document: -3 QVX_PDFDocAddFileAttachment: the file specification belongs to another document
4 attachments
