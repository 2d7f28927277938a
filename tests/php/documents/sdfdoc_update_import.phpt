--TEST--
SDF documents: an incremental save appends the change to the original bytes; remove-unused drops what nothing reaches; import copies objects between documents
--FILE--
<?php
function build() {
    $doc = new_sdfdoc();
    $catalog = sdfdoc_createindirectdict($doc);
    obj_putname($catalog, 'Type', 'Catalog');
    obj_put(sdfdoc_gettrailer($doc), 'Root', $catalog);
    $pages = sdfdoc_createindirectdict($doc);
    obj_putname($pages, 'Type', 'Pages');
    obj_put($catalog, 'Pages', $pages);
    $page = sdfdoc_createindirectdict($doc);
    obj_putname($page, 'Type', 'Page');
    obj_put($page, 'Parent', $pages);
    obj_pushback(obj_putarray($pages, 'Kids'), $page);
    obj_putnumber($pages, 'Count', 1);
    $font = sdfdoc_createindirectdict($doc);
    obj_putname($font, 'BaseFont', 'Helvetica');
    obj_put(obj_putdict(obj_putdict($page, 'Resources'), 'Font'), 'F1', $font);
    $data = "BT /F1 12 Tf (hi) Tj ET";
    obj_put($page, 'Contents', sdfdoc_createindirectstream($doc, $data, strlen($data)));
    return $doc;
}

foreach (array('%PDF-1.4', '%PDF-1.7') as $header) {
    $original = sdfdoc_save(build(), 0, $header);
    $doc = new_sdfdoc($original, strlen($original));
    var_dump(sdfdoc_ismodified($doc), sdfdoc_isfullsaverequired($doc));
    $page = sdfdoc_getobj($doc, 3);
    var_dump(obj_isloaded($page));
    obj_putnumber($page, 'Rotate', 90);
    var_dump(obj_isloaded($page), sdfdoc_ismodified($doc));
    $updated = sdfdoc_save($doc, SDFDoc_e_incremental, '');
    $tail = substr($updated, strlen($original));
    printf("%s: prefix %s, appended %d objects, %s\n", $header,
        strncmp($updated, $original, strlen($original)) === 0 ? 'kept' : 'CHANGED',
        substr_count($tail, ' obj'), strpos($tail, "\nxref\n") !== false ? 'table' : 'stream');
    var_dump(sdfdoc_ismodified($doc));
    $again = new_sdfdoc($updated, strlen($updated));
    var_dump(obj_getnumber(obj_findobj(sdfdoc_getobj($again, 3), 'Rotate')), sdfdoc_hasrepairedxref($again));
}

// An object nothing reaches any more goes with e_remove_unused.
$doc = build();
$lost = sdfdoc_createindirectstring($doc, 'unreachable');
$n = obj_getobjnum($lost);
$kept = sdfdoc_save($doc, 0, '%PDF-1.4');
$dropped = sdfdoc_save($doc, SDFDoc_e_remove_unused, '%PDF-1.4');
var_dump(strpos($kept, '(unreachable)') !== false, strpos($dropped, '(unreachable)') !== false);
$reopened = new_sdfdoc($dropped, strlen($dropped));
var_dump(obj_isfree(sdfdoc_getobj($reopened, $n)), obj_isfree(sdfdoc_getobj($doc, $n)));

// Import: the page and what it reaches, under new numbers; what two objects
// share is copied once; the page's /Parent is cut.
$source = build();
$target = new_sdfdoc();
$list = new_vectorobj();
vectorobj_push($list, sdfdoc_getobj($source, 3));
vectorobj_push($list, sdfdoc_getobj($source, 4));
$imported = sdfdoc_importobjs($target, $list);
echo get_resource_type($imported), ' ', vectorobj_size($imported), ' owned ', swig_VelmoraPHP_get_newobject($imported), "\n";
$page = vectorobj_get($imported, 0);
$font = vectorobj_get($imported, 1);
var_dump(obj_findobj($page, 'Parent'), obj_getobjnum($page), obj_getobjnum($font),
    obj_isequal(obj_findobj(obj_findobj(obj_findobj($page, 'Resources'), 'Font'), 'F1'), $font),
    obj_getname(obj_findobj($font, 'BaseFont')), sdfdoc_xrefsize($target));
$doc_of_font = obj_getdoc($font);
var_dump(sdfdoc_xrefsize($doc_of_font));
$one = sdfdoc_importobj($target, sdfdoc_getobj($source, 4), true);
var_dump(obj_getobjnum($one), obj_getname(obj_findobj($one, 'BaseFont')));
var_dump(vectorobj_size(sdfdoc_importobjs($target, new_vectorobj())));
echo "done\n";
--EXPECT--
bool(false)
bool(false)
bool(false)
bool(true)
bool(true)
%PDF-1.4: prefix kept, appended 1 objects, table
bool(false)
float(90)
bool(false)
bool(false)
bool(false)
bool(false)
bool(true)
bool(true)
%PDF-1.7: prefix kept, appended 2 objects, stream
bool(false)
float(90)
bool(false)
bool(true)
bool(false)
bool(true)
bool(true)
_p_std__vectorT_korvane__SDF__Obj_t 2 owned 1
NULL
int(1)
int(3)
bool(true)
string(9) "Helvetica"
int(4)
int(4)
int(4)
string(9) "Helvetica"
int(0)
done
