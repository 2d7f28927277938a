--TEST--
pdfdoc_generatethumbnails: every page's /Thumb, DeviceRGB, 8 bits, Flate, its longer side the size, the pixels page drawing gives; sizes refused write nothing
--INI--
velmora_host.test=1
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/render_support.inc';

// Three pages: upright, landscape, turned by /Rotate; each with a mark.
$bytes = render_pdf(array(
    1 => '<< /Type /Catalog /Pages 2 0 R >>',
    2 => '<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>',
    3 => '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 200] /Contents 6 0 R >>',
    4 => '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 100] /Contents 6 0 R >>',
    5 => '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 100] /Rotate 90 /Contents 6 0 R >>',
    6 => array('<<>>', '1 0 0 rg 0 0 50 50 re f 0 0 1 rg 0.5 w 0 0 m 300 200 l S'),
));
$doc = new_pdfdoc($bytes, strlen($bytes));

function decoded($stream) {
    $reader = new_filterreader(obj_getdecodedstream($stream));
    $out = '';
    while (($chunk = filterreader_read($reader, 65536)) !== '') $out .= $chunk;
    return $out;
}

foreach (array(0, 1025, -1) as $size) {
    try {
        pdfdoc_generatethumbnails($doc, $size);
    } catch (Exception $e) {
        echo $e->getCode(), ' ', $e->getMessage(), "\n";
    }
}
echo 'modified: ', var_export(pdfdoc_ismodified($doc), true), ', /Thumb: ',
    obj_findobj(page_getsdfobj(pdfdoc_getpage($doc, 1)), 'Thumb') === null ? 'none' : 'SOME', "\n";

pdfdoc_generatethumbnails($doc, 40);
echo 'modified: ', var_export(pdfdoc_ismodified($doc), true), "\n";
$draw = new_pdfdraw();
pdfdraw_setimagesize($draw, 40, 40);
for ($i = 1; $i <= 3; $i++) {
    $page = pdfdoc_getpage($doc, $i);
    $thumb = obj_findobj(page_getsdfobj($page), 'Thumb');
    $w = obj_getnumber(obj_findobj($thumb, 'Width'));
    $h = obj_getnumber(obj_findobj($thumb, 'Height'));
    $pixels = decoded($thumb);
    printf("page %d: %dx%d %s %d bits %s, %d bytes, drawn the same: %s\n", $i, $w, $h,
        obj_getname(obj_findobj($thumb, 'ColorSpace')), obj_getnumber(obj_findobj($thumb, 'BitsPerComponent')),
        obj_getname(obj_findobj($thumb, 'Filter')), strlen($pixels),
        $pixels === render_export($draw, $page) ? 'yes' : 'NO');
}
// One pixel is a size too.
pdfdoc_generatethumbnails($doc, 1);
$thumb = obj_findobj(page_getsdfobj(pdfdoc_getpage($doc, 2)), 'Thumb');
echo 'size 1: ', obj_getnumber(obj_findobj($thumb, 'Width')), 'x', obj_getnumber(obj_findobj($thumb, 'Height')), "\n";

// The saved file passes qpdf's check.
$path = sys_get_temp_dir() . '/vlm-thumbs-' . getmypid() . '.pdf';
pdfdoc_save($doc, $path, 0);
exec('qpdf --check ' . escapeshellarg($path) . ' 2>&1', $out, $status);
echo "qpdf --check: status $status\n";
unlink($path);
echo "end\n";
--EXPECT--
-3 QVX_PDFDocGenerateThumbnails: the thumbnail size 0 is outside 1 to 1,024 pixels
-3 QVX_PDFDocGenerateThumbnails: the thumbnail size 1025 is outside 1 to 1,024 pixels
-3 QVX_PDFDocGenerateThumbnails: the thumbnail size 4294967295 is outside 1 to 1,024 pixels
modified: false, /Thumb: none
modified: true
page 1: 20x40 DeviceRGB 8 bits FlateDecode, 2400 bytes, drawn the same: yes
page 2: 40x13 DeviceRGB 8 bits FlateDecode, 1560 bytes, drawn the same: yes
page 3: 13x40 DeviceRGB 8 bits FlateDecode, 1560 bytes, drawn the same: yes
size 1: 1x1
qpdf --check: status 0
end
