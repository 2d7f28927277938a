--TEST--
PDF documents: the reader/writer lock taken, tried and released from one request (one lock for every handle of a document), and the file name as UTF-8
--FILE--
<?php
function attempt($what, $call) {
    try { $r = $call(); echo "$what: ", var_export($r, true), "\n"; }
    catch (Exception $e) { printf("%s: %s (%d)\n", $what, $e->getMessage(), $e->getCode()); }
}
$doc = new_pdfdoc();
$copy = new_pdfdoc($doc);
pdfdoc_lock($doc);
attempt('lock again, re-entrant', function () use ($doc) { pdfdoc_lock($doc); return true; });
attempt('trylock', function () use ($doc) { return pdfdoc_trylock($doc); });
attempt('trylock through the copy, 10 ms', function () use ($copy) { return pdfdoc_trylock($copy, 10); });
attempt('trylockread while writing', function () use ($doc) { return pdfdoc_trylockread($doc); });
pdfdoc_unlockread($doc);
foreach (range(1, 4) as $i) pdfdoc_unlock($i % 2 ? $doc : $copy);
attempt('unlock once more', function () use ($doc) { pdfdoc_unlock($doc); });
attempt('unlockread without a read lock', function () use ($doc) { pdfdoc_unlockread($doc); });
pdfdoc_lockread($doc);
attempt('trylockread, -5 ms', function () use ($doc) { return pdfdoc_trylockread($doc, -5); });
attempt('trylock while reading (the one reader)', function () use ($doc) { return pdfdoc_trylock($doc, 0); });
pdfdoc_unlock($doc);
pdfdoc_unlockread($doc);
pdfdoc_unlockread($doc);
attempt('the lock of a closed document', function () use ($doc) { pdfdoc_close($doc); pdfdoc_lock($doc); });

// File names: none for a document made in memory; the path as given, in UTF-8.
var_dump(pdfdoc_getfilename(new_pdfdoc()));
$path = sys_get_temp_dir() . '/vlm-Ünïcödé-' . getmypid() . '.pdf';
pdfdoc_save($copy, $path, 0);
var_dump(pdfdoc_getfilename($copy) === $path, strlen(basename($path)) - strlen('vlm-Unicode-' . getmypid() . '.pdf'));
$opened = new_pdfdoc($path);
var_dump(pdfdoc_getfilename($opened) === $path);
unlink($path);
--EXPECT--
lock again, re-entrant: true
trylock: true
trylock through the copy, 10 ms: true
trylockread while writing: true
unlock once more: QVX_PDFDocUnlock: the document is not locked for writing by this thread (-3)
unlockread without a read lock: QVX_PDFDocUnlockRead: the document is not locked for reading by this thread (-3)
trylockread, -5 ms: true
trylock while reading (the one reader): true
the lock of a closed document: QVX_PDFDocLock: null document (-3)
string(0) ""
bool(true)
int(4)
bool(true)
