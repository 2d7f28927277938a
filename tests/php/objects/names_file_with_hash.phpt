--TEST--
a file whose names hold '#' (#xx, a stray '#', "##", "#20#") reads each #xx as one byte and a stray '#' as itself, and saves (full, linearized, incremental) to files that qpdf --check finds clean and that reopen with the same names
--SKIPIF--
<?php if (!trim(shell_exec('command -v qpdf'))) echo 'skip the qpdf command is not installed (scripts/setup installs it)';
--FILE--
<?php
$fixture = getenv('VLM_PHPT_DIR') . '/fixtures/names-with-hash.pdf';
// The names of the catalog's /Names array and its keys, bytes outside the
// printable ones in hex; the page's resource names.
function names($doc) {
    $catalog = obj_findobj(sdfdoc_gettrailer($doc), 'Root');
    $show = function ($name) {
        return preg_replace_callback('~[^\x21-\x7e]~', function ($m) { return '<' . bin2hex($m[0]) . '>'; }, $name);
    };
    $keys = array();
    for ($it = obj_getdictiterator($catalog); dictiterator_hasnext($it); dictiterator_next($it))
        $keys[] = $show(obj_getname(dictiterator_key($it)));
    $array = obj_findobj($catalog, 'Names');
    $values = array();
    for ($i = 0; $i < obj_size($array); $i++) $values[] = $show(obj_getname(obj_getat($array, $i)));
    $page = obj_getat(obj_findobj(obj_findobj($catalog, 'Pages'), 'Kids'), 0);
    $xobjects = array();
    $resources = obj_findobj(obj_findobj($page, 'Resources'), 'XObject');
    for ($it = obj_getdictiterator($resources); dictiterator_hasnext($it); dictiterator_next($it))
        $xobjects[] = $show(obj_getname(dictiterator_key($it)));
    return 'keys ' . implode(' ', $keys) . "\nnames " . implode(' ', $values) . "\nresources " . implode(' ', $xobjects);
}
function check($path) {
    exec('qpdf --check ' . escapeshellarg($path) . ' 2>&1', $out, $status);
    $warnings = count(preg_grep('~WARNING~', $out));
    return "qpdf --check status $status, $warnings warnings";
}

echo "the fixture: ", check($fixture), "\n";
$doc = new_sdfdoc($fixture);
$expected = names($doc);
echo $expected, "\n";
$dir = sys_get_temp_dir() . '/vlm-names-file-' . getmypid();
@mkdir($dir);
$saves = array('full, table' => array(0, '%PDF-1.4'), 'full, object streams' => array(0, '%PDF-1.7'),
               'linearized' => array(SDFDoc_e_linearized, '%PDF-1.4'));
foreach ($saves as $what => $save) {
    $path = "$dir/saved.pdf";
    sdfdoc_save($doc, $path, $save[0], $save[1]);
    printf("%s: %s, reopened %s\n", $what, check($path), names(new_sdfdoc($path)) === $expected ? 'the same' : 'DIFFERENT');
    unlink($path);
}
// An update of a full save: the changed catalog written anew.
sdfdoc_save($doc, "$dir/base.pdf", 0, '%PDF-1.4');
$base = new_sdfdoc("$dir/base.pdf");
obj_putname(obj_findobj(sdfdoc_gettrailer($base), 'Root'), 'Added', 'x#y');
sdfdoc_save($base, "$dir/base.pdf", SDFDoc_e_incremental, '');
$updated = names(new_sdfdoc("$dir/base.pdf"));
printf("incremental: %s, reopened %s\n", check("$dir/base.pdf"),
    $updated === str_replace('keys ', 'keys Added ', $expected) ? 'the same with /Added' : "DIFFERENT\n$updated");
unlink("$dir/base.pdf");
rmdir($dir);
--EXPECT--
the fixture: qpdf --check status 3, 9 warnings
keys Names Pages Pair<20># Stray#Key Type
names a#b ## <20># AA x<e9>y end# #G1 ##2
resources Im#1
full, table: qpdf --check status 0, 0 warnings, reopened the same
full, object streams: qpdf --check status 0, 0 warnings, reopened the same
linearized: qpdf --check status 0, 0 warnings, reopened the same
incremental: qpdf --check status 0, 0 warnings, reopened the same with /Added
