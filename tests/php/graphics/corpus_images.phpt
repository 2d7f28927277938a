--TEST--
corpus images: each image XObject gives pdfimages -list's width, height, comp, bpc, type, interp and object, and new_image2rgb gives pdfimages -png's pixels (within 1 for DCT)
--SKIPIF--
<?php if (trim((string)shell_exec('pdfimages -v 2>&1')) === '') echo "skip no pdfimages (poppler-utils)";
--FILE--
<?php
function read_all($filter) {
    $reader = new_filterreader($filter);
    $out = '';
    while (($piece = filterreader_read($reader, 65536)) !== '') $out .= $piece;
    return $out;
}
// Largest difference of two byte strings of one length; -1 when their lengths differ.
function difference($a, $b) {
    if (strlen($a) !== strlen($b)) return -1;
    $most = 0;
    for ($i = 0, $n = strlen($a); $i < $n; $i++) $most = max($most, abs(ord($a[$i]) - ord($b[$i])));
    return $most;
}
$dir = getenv('VLM_PHPT_DIR') . '/fixtures';
$out = sys_get_temp_dir() . '/vlm-pdfimages-' . getmypid();
@mkdir($out);
$scratch = new_pdfdoc();
foreach (glob("$dir/*.pdf") as $path) {
    $doc = new_pdfdoc($path);
    $sdf = pdfdoc_getsdfdoc($doc);
    $list = explode("\n", trim(shell_exec('pdfimages -list ' . escapeshellarg($path) . ' 2>/dev/null')));
    shell_exec('pdfimages -png ' . escapeshellarg($path) . ' ' . escapeshellarg("$out/i") . ' 2>/dev/null');
    $checked = $matching = $pixels = 0;
    $worst = 0;
    foreach (array_slice($list, 2) as $index => $line) {
        $f = preg_split('/\s+/', trim($line));
        // page num type width height color comp bpc enc interp object ID ...
        list(, , $type, $width, $height, , $comp, $bpc, $enc, $interp, $object) = $f;
        if ($object === '[inline]') continue;
        $img = new_image(sdfdoc_getobj($sdf, intval($object)));
        $ours = array(image_isimagemask($img) ? 'stencil' : 'image', image_getimagewidth($img), image_getimageheight($img),
                      image_getcomponentnum($img), image_getbitspercomponent($img), image_isimageinterpolate($img) ? 'yes' : 'no',
                      obj_getobjnum(image_getsdfobj($img)));
        $theirs = array($type, intval($width), intval($height), intval($comp), intval($bpc), $interp, intval($object));
        $checked++;
        if ($ours === $theirs) $matching++;
        else echo basename($path), " $object: ours ", implode(' ', $ours), ", pdfimages ", implode(' ', $theirs), "\n";
        // pdfimages' PNG, read back as pixels, against the image's own.
        $png = sprintf('%s/i-%03d.png', $out, $index);
        $back = read_all(new_image2rgb(image_create(pdfdoc_getsdfdoc($scratch), $png)));
        $d = difference(read_all(new_image2rgb($img)), $back);
        $limit = $enc === 'jpeg' ? 1 : 0;
        if ($d >= 0 && $d <= $limit) $pixels++;
        else echo basename($path), " $object: pixels differ by $d\n";
        $worst = max($worst, $d);
    }
    printf("%s: %d images, %d as pdfimages lists them, %d with its pixels (largest difference %d)\n", basename($path),
        $checked, $matching, $pixels, $worst);
    foreach (glob("$out/*") as $f) unlink($f);
}
rmdir($out);
--EXPECT--
qpdf__qtest__qpdf__empty-decode-parms.pdf: 1 images, 1 as pdfimages lists them, 1 with its pixels (largest difference 0)
qpdf__qtest__qpdf__form-xobjects-some-resources1-out.pdf: 6 images, 6 as pdfimages lists them, 6 with its pixels (largest difference 0)
qpdf__qtest__qpdf__really-shared-images-pages-out.pdf: 4 images, 4 as pdfimages lists them, 4 with its pixels (largest difference 0)
qpdf__qtest__qpdf__shared-form-images-xobject.pdf: 4 images, 4 as pdfimages lists them, 4 with its pixels (largest difference 0)
qpdf__qtest__qpdf__shared-split-09-10.pdf: 2 images, 2 as pdfimages lists them, 2 with its pixels (largest difference 0)
